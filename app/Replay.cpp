/*
 * Plays a recorded session back through a real GameSession and reports whether the game followed
 * it. RunReplay reads the record, checks it against the content here, picks the session's
 * beginning or a level start, and fills a data folder before the session starts. From a level
 * start it first boots into that level with frames that are not the record's, then restores the
 * saved state and points the replayer at the right frame. After that one loop takes each step from
 * the SessionReplayer and hands it to the window or straight to the engine. Errors go to stderr,
 * the trace and the summary to `out`.
 */
#include "app/Replay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "app/GameSession.h"
#include "app/LevelStarts.h"
#include "app/Trace.h"
#include "engine/assets/Resources.h"
#include "engine/graphics/Screen.h"
#include "engine/net/CrashReports.h"
#include "engine/net/DataFiles.h"
#include "engine/platform/GameWindow.h"
#include "engine/replay/ContentHash.h"
#include "engine/replay/SessionReplayer.h"
#include "engine/replay/Snapshots.h"
#include "engine/scenes/SceneManager.h"
#include "engine/settings/DataDir.h"
#include "game/kit/TavKit.h"
#include "game/kit/ads/HouseAds.h"

namespace app {

namespace {

// A replay from a level start boots into it on fixed steps, within this many frames.
constexpr float BOOT_STEP = 1.0f / 60.0f;
// 3600 frames, or 60 seconds of game time at BOOT_STEP. Both boot loops in RunReplay count on the
// same variable, so they share this budget.
constexpr int BOOT_FRAME_LIMIT = 60 * 60;

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const Options& options, const std::string& why) {
    std::fprintf(stderr, "piecewise: --replay %s: %s\n", options.replayFile.string().c_str(),
                 why.c_str());
    return 1;
}

// A fresh folder for the replay's data, removed at the end.
class ScratchFolder {
  public:
    // mkdtemp writes the final name over the X's, so it needs a string of its own to change. When
    // it fails, `path` stays empty and RunReplay stops on that.
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/piecewise-replay-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    // The error_code form keeps a file that cannot be deleted from throwing out of a destructor.
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) {
            std::filesystem::remove_all(path, ec);
        }
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

// The data folder as the record began (or at its level start): the stored settings and the
// kit's files.
bool PrepareDataFolder(const std::filesystem::path& folder,
                       const engine::replay::SettingsSnapshot& settings,
                       const std::vector<engine::replay::DataFile>& files, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The write-ahead log and shared-memory files belong to the old database and must go with it,
    // or they would sit beside a new one they do not match. When --data-dir names a folder, its
    // own stored settings are replaced here.
    for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
        std::filesystem::remove(folder / name, ec);
    }
    {
        auto store = engine::StoredSettings::Open(folder / engine::SETTINGS_FILE_NAME);
        store->DeleteAll();
        engine::replay::PutSettings(*store, settings);
        // A store that lives only in memory leaves nothing on disk for the session to open, so the
        // replay would begin with the wrong settings.
        if (store->IsInMemory()) {
            error = "cannot write the stored settings into " + folder.string();
            return false;
        }
    }
    // The first file that cannot be written ends the work, with the reason in `error`.
    for (const auto& file : files) {
        if (!engine::WriteTextFileAtomically(folder / file.name, file.bytes, &error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int RunReplay(const Options& options, std::FILE* out) {
    std::string error;
    auto bytes = engine::ReadTextFile(options.replayFile, &error);
    if (!bytes) {
        return Fail(options, "cannot read it: " + error);
    }
    // A crash report carries its record in its text.
    if (bytes->rfind(std::string(engine::replay::MAGIC, sizeof(engine::replay::MAGIC)), 0) != 0 &&
        bytes->find(engine::CRASH_REPLAY_SECTION) != std::string::npos) {
        // Reached only when the text does not begin with MAGIC, so a plain record whose bytes
        // happen to contain the section's heading is never unpacked.
        std::string unpacked = engine::ReplayFromReportText(*bytes, &error);
        if (unpacked.empty()) {
            return Fail(options, error);
        }
        *bytes = std::move(unpacked);
    }
    auto read = engine::replay::ReadRecord(*bytes);
    if (!read.record) {
        return Fail(options, read.error);
    }
    RegisterAllContent();
    // The root has to be set before the hash below, which is taken over whatever folder Resources
    // points to.
    if (!options.contentDir.empty()) {
        engine::Resources::SetRoot(options.contentDir);
    }
    const auto& start = read.record->start;
    // Recorded input only makes sense on the same content, so another hash ends the replay. A
    // record without a hash cannot be checked and gets a warning.
    if (read.record->contentHash) {
        const std::uint64_t here = engine::replay::HashContent(engine::Resources::Root());
        if (here != *read.record->contentHash) {
            char text[160];
            std::snprintf(text, sizeof(text),
                          "it was recorded with other content (hash %016llx; %s has %016llx)",
                          static_cast<unsigned long long>(*read.record->contentHash),
                          engine::Resources::Root().string().c_str(),
                          static_cast<unsigned long long>(here));
            return Fail(options, text);
        }
    } else {
        std::fprintf(stderr, "piecewise: --replay: the record names no content; playing anyway\n");
    }
    // Another version is no reason to stop: if it plays differently, the divergence check at the
    // end says so.
    if (start.gameVersion != PW_VERSION) {
        std::fprintf(stderr, "piecewise: --replay: recorded by piecewise %s, this is %s\n",
                     start.gameVersion.c_str(), PW_VERSION);
    }

    // A cut record (a crash report's) begins at its first level start.
    const auto& starts = read.record->levelStarts;
    // Level starts count from 1, and 0 means the beginning of the session. --from-level 3 takes
    // starts[2], and is refused when the record holds only 2. A cut record without the option
    // takes 1, so one with no level starts is refused below as well.
    const int fromLevel = options.fromLevel > 0 ? options.fromLevel : start.cut ? 1 : 0;
    if (fromLevel > static_cast<int>(starts.size())) {
        return Fail(options, "--from-level " + std::to_string(fromLevel) + ": the record has " +
                                 std::to_string(starts.size()) + " level starts");
    }
    const engine::replay::LevelStart* from =
        fromLevel > 0 ? &starts[static_cast<size_t>(fromLevel - 1)] : nullptr;

    // Declared before the session, so it is destroyed after it and the folder lasts as long as the
    // game that uses it.
    ScratchFolder scratch;
    Options session = options;
    session.dataDir = options.dataDir.empty() ? scratch.path : options.dataDir;
    if (session.dataDir.empty()) {
        return Fail(options, "cannot make a folder for the replay's data");
    }
    // Settings and files must come from the same moment: both from the level start, or both from
    // the session's beginning.
    if (!PrepareDataFolder(session.dataDir, from ? from->settings : start.settings,
                           from ? from->files : start.files, error)) {
        return Fail(options, error);
    }
    session.seed = start.seed;
    session.configUrl = start.configUrl;
    session.collectorUrl = start.collectorUrl;
    if (from) {
        // The services were asked before the level start; the kit uses what it had then.
        session.configUrl = std::string();
        session.collectorUrl = std::string();
    }
    // The replay sends no crash reports of its own and records no new session.
    session.crashReports = false;
    session.recordFile.clear();
    // A level start without a width has no screen of its own, so the size the session began with
    // is used.
    const engine::replay::ScreenChange screen =
        from && from->screen.width > 0
            ? from->screen
            : engine::replay::ScreenChange{start.width, start.height, start.dpi};
    engine::Screen::SetSize(screen.width, screen.height);
    if (screen.dpi > 0.0f) {
        engine::Screen::SetDpi(screen.dpi);
    }
    // `from` points into the record, which is about to be moved into the replayer. The copy serves
    // the boot and the restore after that.
    std::optional<engine::replay::LevelStart> fromCopy;
    if (from) {
        fromCopy = *from;
    }
    engine::replay::SessionReplayer replayer(std::move(*read.record));
    const engine::replay::SessionRecord& record = replayer.Record();

    GameSession game;
    if (!options.headless) {
        // The window's pictures live on the GPU: keep only their encoded files in memory.
        engine::Resources::SetKeepDecodedPixels(false);
    }
    // No device: no sound, no controller (the picture is all a window adds).
    if (fromCopy) {
        // Set before Start, since the boot frames that follow are not in the record and must not
        // be matched against it.
        replayer.SetBooting(true);
        replayer.IgnoreHttp();
    }
    if (!game.Start(session, false, &replayer, fromCopy ? &*fromCopy : nullptr)) {
        return 1;
    }
    engine::Engine& engine = game.Engine();
    if (fromCopy) {
        // Straight into the level: the kit starts on the configuration in use there, then
        // the main scene makes the level into the screens it was made into.
        int boot = 0;
        // The loop ends on a started kit, a quit or the frame limit, and the two checks after it
        // tell these apart.
        for (; boot < BOOT_FRAME_LIMIT && !game::TavKit::isInitialized() && !engine.QuitRequested();
             ++boot) {
            engine.Step(BOOT_STEP);
        }
        if (engine.QuitRequested()) {
            return ReportQuit(engine);
        }
        if (!game::TavKit::isInitialized()) {
            return Fail(options, "the kit did not start");
        }
        // No step may run between loading the scene and PrepareFlow: the scene brings the managers
        // the flow needs, and the steps after it make the level.
        if (!engine::SceneManager::LoadScene(1)) {
            return Fail(options,
                        "cannot load the main scene from " + engine::Resources::Root().string());
        }
        if (const std::string problem = PrepareFlow(fromCopy->flowState); !problem.empty()) {
            return Fail(options, problem);
        }
        // The level was made from a tween's callback, after that frame's tweens had moved:
        // what its making starts first moves in the next frame. A frame of no time here does
        // the same.
        for (; boot < BOOT_FRAME_LIMIT && !IsAtLevelStart() && !engine.QuitRequested(); ++boot) {
            engine.Step(0.0f);
        }
        if (engine.QuitRequested()) {
            return ReportQuit(engine);
        }
        if (!IsAtLevelStart()) {
            return Fail(options, "the game did not reach the level start");
        }
        // Restored only now because booting and making the level have themselves moved the clock
        // and may have used the generator. Earlier, those frames would spoil the restored values.
        const std::string problem = RestoreLevelStart(engine, *fromCopy);
        if (!problem.empty()) {
            return Fail(options, problem);
        }
        // From here each frame comes from the record, beginning at the frame where the level was
        // made.
        replayer.SetBooting(false);
        replayer.StartAt(fromCopy->frameIndex);
        std::fprintf(out, "replay: from level start %d of %zu: level %d, frame %lld, %.2f s\n",
                     fromLevel, record.levelStarts.size(), fromCopy->level,
                     static_cast<long long>(fromCopy->sessionFrame), fromCopy->time);
    }
    std::unique_ptr<engine::GameWindow> window;
    // Opened after the boot, so the boot frames are not shown. Without a window the loop below
    // takes the headless path.
    if (!options.headless) {
        engine::WindowOptions windowOptions;
        windowOptions.width = start.width;
        windowOptions.height = start.height;
        window = engine::GameWindow::Open(engine, windowOptions);
        if (!window) {
            std::fprintf(stderr, "piecewise: --replay: no window here; replaying headless\n");
        }
        replayer.ApplyScreen();
    }
    game::SetHouseAdsCloseByThemselves(start.headless);
    // Made after the boot, so the boot's events leave no lines. BeginAtLevelStart then takes the
    // present state as known, or the first poll would print it as change.
    std::unique_ptr<Trace> trace;
    if (options.trace) {
        trace = std::make_unique<Trace>(engine, out);
        if (fromCopy) {
            trace->BeginAtLevelStart();
        }
    }
    float step = 0.0f;
    auto next = std::chrono::steady_clock::now();
    // NextFrame sets `step` to the length of the recorded frame and returns false when none is
    // left. The quit is tested first, so no frame is taken from the record after one.
    while (!engine.QuitRequested() && replayer.NextFrame(step)) {
        if (window) {
            // Shown at the pace it was played; closing the window (or Escape) ends the replay.
            if (!window->PumpEvents()) {
                break;
            }
            replayer.ApplyScreen();
            window->Frame(step);
            // The due time grows from one starting point instead of from now, so a slow frame is
            // caught up by shorter sleeps and the delays do not add up. A step of 1/60 s adds
            // 16666 microseconds, the fraction being dropped.
            next += std::chrono::microseconds(static_cast<long long>(step * 1e6f));
            std::this_thread::sleep_until(next);
        } else {
            engine.Step(step);
        }
        if (trace) {
            trace->AfterFrame();
        }
    }
    // A quit decides the status by itself: the divergence and the settings are not looked at.
    if (engine.QuitRequested()) {
        const int status = ReportQuit(engine);
        if (!record.stopReason.empty()) {
            std::fprintf(out, "replay: the record stops: %s\n", record.stopReason.c_str());
        }
        return status;
    }
    int status = 0;
    std::fprintf(out, "replay: %lld frames played\n",
                 static_cast<long long>(replayer.FramesPlayed()));
    if (!replayer.Divergence().empty()) {
        std::fprintf(out, "replay: the game left the record at %s\n",
                     replayer.Divergence().c_str());
        status = 1;
    }
    // Without settings from the end there is nothing to compare, so the reason for the stop is
    // printed and the status stays as the divergence check left it.
    if (record.endSettings) {
        const auto differences = engine::replay::CompareSettings(
            *record.endSettings, engine::replay::TakeSettings(engine::StoredSettings::Current()));
        if (differences.empty()) {
            std::fprintf(out, "replay: the stored settings at the end are the recorded ones\n");
        } else {
            status = 1;
            for (const auto& line : differences) {
                std::fprintf(out, "replay: stored setting %s\n", line.c_str());
            }
        }
    } else {
        std::fprintf(out, "replay: the record stops: %s\n", record.stopReason.c_str());
    }
    std::fflush(out);
    return status;
}

}  // namespace app
