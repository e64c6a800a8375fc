#include "app/GameSession.h"

#include <cstdio>

#include "app/DemoScenes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/net/CrashReports.h"
#include "engine/net/DataFiles.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/scenes/SceneManager.h"
#include "engine/settings/DataDir.h"
#include "engine/settings/PendingWritesSystem.h"
#include "game/GameComponents.h"
#include "game/flow/services/TavKitApp.h"
#include "game/kit/TavKit.h"

namespace app {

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
    if (engine) {
        game::TavKit::reset();
    }
    engine.reset();
    engine::Resources::ClearCache();
    if (&engine::StoredSettings::Current() == settings.get()) {
        engine::StoredSettings::SetCurrent(nullptr);
    }
}

bool GameSession::Start(const Options& options, bool withAudioDevice) {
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
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    }

    engine = std::make_unique<engine::Engine>();
    engine::AddStandardSystems(
        *engine, withAudioDevice ? engine::AudioDevice::Open() : engine::AudioDevice::OpenSilent());
    engine->AddSystem(std::make_unique<engine::PendingWritesSystem>());
    // With a window, haptics rumble a game controller; headless they are recorded.
    engine->AddSystem(std::make_unique<engine::HapticsSystem>(
        withAudioDevice ? engine::OpenControllerHaptics()
                        : std::make_unique<engine::RecordingHaptics>()));
    // A demo scene needs no publisher kit.
    if (!options.scene.empty()) {
        return LoadDemoScene(options.scene);
    }
    // The publisher kit starts before the first scene loads.
    game::TavKitApp::init({options.configUrl, options.collectorUrl});
    // The game opens on the splash scene, which loads the main scene.
    engine::SceneManager::SetBuildList({"Scenes/Splash", "Scenes/Main"});
    if (!engine::SceneManager::LoadScene(0)) {
        std::fprintf(stderr, "piecewise: cannot load the splash scene from %s\n",
                     engine::Resources::Root().string().c_str());
        return false;
    }
    return true;
}

}  // namespace app
