#include "app/GameSession.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <random>

#include "app/DemoScenes.h"
#include "app/LevelStarts.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/graphics/Screen.h"
#include "engine/haptics/Haptics.h"
#include "engine/net/CrashReports.h"
#include "engine/net/DataFiles.h"
#include "engine/replay/ContentHash.h"
#include "engine/replay/SessionRecorder.h"
#include "engine/replay/SessionReplayer.h"
#include "engine/replay/Snapshots.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/scenes/SceneManager.h"
#include "engine/settings/DataDir.h"
#include "engine/settings/PendingWritesSystem.h"
#include "game/GameComponents.h"
#include "game/flow/services/TavKitApp.h"
#include "game/flow/splash/SplashScreen.h"
#include "game/kit/KitState.h"
#include "game/kit/TavKit.h"
#include "game/kit/analytics/KitClock.h"
#include "game/levels/LevelManager.h"

namespace app {

namespace {

// Haptics that go nowhere and keep nothing.
class SilentHaptics final : public engine::HapticsDevice {
  public:
    void Play(engine::HapticKind) override {}
    std::string Name() const override { return "none"; }
};

}  // namespace

void RegisterAllContent() {
    engine::RegisterEngineContent();
    auto& registry = engine::ComponentRegistry::Default();
    game::RegisterGameComponents(registry);
}

int ReportQuit(const engine::Engine& engine) {
    if (!engine.QuitRequested()) {
        return 0;
    }
    std::fprintf(stderr, "piecewise: %s\n", engine.QuitMessage().c_str());
    return engine.QuitStatus();
}

GameSession::~GameSession() {
    FinishRecording();
    levelCreated.Reset();
    splashHidden.Reset();
    if (engine) {
        if (recorder) {
            recorder->Detach(*engine);
        }
        if (replayer) {
            replayer->Detach(*engine);
        } else {
            // The last level's records reach the collector now rather than at the next start.
            game::TavKit::FlushAnalytics(EXIT_UPLOAD_SECONDS);
        }
        game::TavKit::reset();
    }
    game::KitClock::SetSource(nullptr);
    engine.reset();
    engine::Resources::ClearCache();
    if (&engine::StoredSettings::Current() == settings.get()) {
        engine::StoredSettings::SetCurrent(nullptr);
    }
}

void GameSession::StartRecording(const Options& options, bool headless, std::uint32_t seed,
                                 double wall) {
    engine::replay::SessionStart start;
    start.gameVersion = PW_VERSION;
    start.seed = seed;
    start.wallClock = wall;
    start.headless = headless;
    start.width = engine::Screen::Width();
    start.height = engine::Screen::Height();
    start.dpi = engine::Screen::Dpi();
    start.configUrl = options.configUrl;
    start.collectorUrl = options.collectorUrl;
    start.settings = engine::replay::TakeSettings(*settings);
    start.files = engine::replay::TakeDataFiles(dataDir);
    recordFile = options.recordFile;
    auto system = std::make_unique<engine::replay::SessionRecorder>(
        start, recordFile.empty() ? 0 : engine::replay::MAX_RECORD_BYTES);
    recorder = system.get();
    if (options.crashReports) {
        recorder->EnableLevelRecords(CRASH_RECORD_LIMIT);
    }
    // Every level made once the splash has gone is a level start a replay can begin at.
    recorder->SetLevelStartSource([this](engine::replay::LevelStart& level) {
        return splashGone && FillLevelStart(level, *settings, this->dataDir, flowAtLevel);
    });
    levelCreated = engine::Subscription<>(game::LevelManager::OnLevelCreated, [this] {
        if (recorder) {
            // Before the game turns to the new level (this handler runs first).
            flowAtLevel = CaptureFlow();
            recorder->CutAtFrameEnd();
        }
    });
    splashHidden =
        engine::Subscription<>(game::SplashScreen::OnGameSceneLoad, [this] { splashGone = true; });
    // First of all systems: a frame's mark comes before anything the frame takes in.
    engine->AddSystem(std::move(system));
    // The content is read on a worker; the hash joins the record when it is ready. The page
    // has no threads: there it is worked out when the record is finished.
#if defined(__EMSCRIPTEN__)
    constexpr auto HASH_LAUNCH = std::launch::deferred;
#else
    constexpr auto HASH_LAUNCH = std::launch::async;
#endif
    recorder->SetContentHash(
        std::async(HASH_LAUNCH, engine::replay::HashContent, engine::Resources::Root()));
    if (options.crashReports) {
        recorder->InstallAsCrashRecord();
    }
}

void GameSession::FinishRecording() {
    if (!recorder || !engine) {
        return;
    }
    recorder->JoinContentHash();
    const bool quit = engine->QuitRequested() && engine->QuitStatus() != 0;
    if (quit && crashReports) {
        engine::replay::SessionRecorder::WriteQuitReport(dataDir,
                                                         "quit: " + engine->QuitMessage() + "\n");
    }
    if (!recordFile.empty()) {
        const std::string bytes =
            quit ? recorder->Stopped("the game quit on broken content: " + engine->QuitMessage())
                 : recorder->Finish(engine::replay::TakeSettings(*settings));
        std::string error;
        if (!engine::WriteTextFileAtomically(recordFile, bytes, &error)) {
            std::fprintf(stderr, "piecewise: --record: %s\n", error.c_str());
        } else {
            std::fprintf(stderr, "piecewise: recorded %lld frames (%zu bytes) in %s\n",
                         static_cast<long long>(recorder->Frames()), bytes.size(),
                         recordFile.string().c_str());
        }
    }
    recordFile.clear();
}

bool GameSession::Start(const Options& options, bool withAudioDevice,
                        engine::replay::SessionReplayer* replayer,
                        const engine::replay::LevelStart* from) {
    RegisterAllContent();
    engine::Resources::SetReleasedCacheBytes(RELEASED_ASSET_BYTES);
    if (!options.contentDir.empty()) {
        engine::Resources::SetRoot(options.contentDir);
    }
    const auto dataDir = options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
    settings = engine::StoredSettings::Open(dataDir / engine::SETTINGS_FILE_NAME);
    engine::SetPersistentDataPath(dataDir);
    if (options.crashReports) {
        engine::InstallCrashHandler(dataDir);
    }
    engine::StoredSettings::SetCurrent(settings.get());
    this->dataDir = dataDir;
    this->replayer = replayer;
    crashReports = options.crashReports;
    // The seed and the kit's wall clock are part of a record, so a session always has both.
    const engine::replay::SessionStart* recorded = replayer ? &replayer->Record().start : nullptr;
    const std::uint32_t seed =
        recorded ? recorded->seed : options.seed.value_or(std::random_device{}());
    engine::Random::InitState(seed);
    const double wall =
        recorded
            ? recorded->wallClock
            : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    game::KitClock::SetSource([wall] {
        return wall + (engine::Engine::HasCurrent() ? engine::Engine::Current().Clock().unscaledTime
                                                    : 0.0);
    });

    engine = std::make_unique<engine::Engine>();
    if (!replayer && (options.crashReports || !options.recordFile.empty())) {
        StartRecording(options, !withAudioDevice, seed, wall);
    }
    engine::AddStandardSystems(
        *engine, withAudioDevice ? engine::AudioDevice::Open() : engine::AudioDevice::OpenSilent());
    engine->AddSystem(std::make_unique<engine::PendingWritesSystem>());
    // With a window, haptics rumble a game controller; headless they are recorded.
    // A replay of a windowed session has no controller to rumble and keeps no haptics either.
    const bool silentHaptics = recorded && !recorded->headless;
    std::unique_ptr<engine::HapticsDevice> haptics;
    if (withAudioDevice) {
        haptics = engine::OpenControllerHaptics();
    } else if (silentHaptics) {
        haptics = std::make_unique<SilentHaptics>();
    } else {
        haptics = std::make_unique<engine::RecordingHaptics>();
    }
    engine->AddSystem(std::make_unique<engine::HapticsSystem>(std::move(haptics)));
    if (recorder) {
        recorder->Attach(*engine);
    }
    if (replayer) {
        replayer->Attach(*engine);
    }
    // A demo scene needs no publisher kit.
    if (!options.scene.empty()) {
        return LoadDemoScene(options.scene);
    }
    if (from) {
        const std::string problem = game::PresetKitConfig(from->kitState);
        if (!problem.empty()) {
            std::fprintf(stderr, "piecewise: --replay: %s\n", problem.c_str());
            return false;
        }
    }
    // The publisher kit starts before the first scene loads.
    game::TavKitApp::init({options.configUrl, options.collectorUrl});
    // The game opens on the splash scene, which loads the main scene; a replay from a level
    // start opens on the main scene.
    engine::SceneManager::SetBuildList({"Scenes/Splash", "Scenes/Main"});
    // A replay from a level start loads the main scene once the kit has started.
    if (from) {
        return true;
    }
    if (!engine::SceneManager::LoadScene(0)) {
        std::fprintf(stderr, "piecewise: cannot load the splash scene from %s\n",
                     engine::Resources::Root().string().c_str());
        return false;
    }
    return true;
}

}  // namespace app
