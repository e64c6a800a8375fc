#pragma once

#include <cstddef>
#include <memory>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/replay/SessionRecord.h"
#include "engine/settings/StoredSettings.h"

namespace engine::replay {
class SessionRecorder;
class SessionReplayer;
}  // namespace engine::replay

namespace app {

// Room for assets the last levels let go of (scenery stays the same for a group of levels).
inline constexpr size_t RELEASED_ASSET_BYTES = size_t{16} << 20;

// Everything a running game holds: the player's store, the engine with its systems and the
// loaded main scene. The window and the headless runs drive its engine.
class GameSession {
  public:
    // Registers content types, opens the store and the engine. False with a printed
    // message when the game cannot start (for example, the main scene is missing).
    //
    // The session is recorded (see engine/replay) with --record, and always in the game
    // itself (crash reports on), where a crash or a quit on broken content leaves the record
    // beside its report. With a replayer the record's outside world stands in for the real one.
    //
    // With a level start (a replay from it) the game boots straight into the main scene, with
    // the kit using the configuration that was in use there; the caller steps it until the
    // kit has started, loads the main scene and steps it until
    // IsAtLevelStart, then restores the rest (RestoreLevelStart).
    bool Start(const Options& options, bool withAudioDevice,
               engine::replay::SessionReplayer* replayer = nullptr,
               const engine::replay::LevelStart* from = nullptr);

    // Ends the game: the record is finished, then the engine goes, then the content it
    // cached, then the store.
    ~GameSession();

    engine::Engine& Engine() { return *engine; }
    engine::replay::SessionRecorder* Recorder() const { return recorder; }

  private:
    void StartRecording(const Options& options, bool headless, std::uint32_t seed, double wall);
    void FinishRecording();

    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<engine::Engine> engine;
    engine::replay::SessionRecorder* recorder = nullptr;  // a system of the engine
    engine::replay::SessionReplayer* replayer = nullptr;
    std::filesystem::path dataDir;
    std::filesystem::path recordFile;
    bool crashReports = false;
    bool splashGone = false;
    std::string flowAtLevel;
    engine::Subscription<> levelCreated;
    engine::Subscription<> splashHidden;
};

// How long a stopping game waits for the collector to take its last records (the window is
// already closed by then).
inline constexpr double EXIT_UPLOAD_SECONDS = 2.0;

// Records kept in memory for a crash report stop growing here (hours of play).
// Each of the two level records kept for a crash report (see SessionRecorder) stops growing
// here: a level longer than hours.
inline constexpr size_t CRASH_RECORD_LIMIT = size_t{4} << 20;

// The exit status of a game whose engine was asked to quit (broken content), with its
// message printed; 0 when nothing asked.
int ReportQuit(const engine::Engine& engine);

// Registers the engine's and the game's component types and asset loaders.
void RegisterAllContent();

}  // namespace app
