/*
 * Runs the game in fixed steps without a window and turns the outcome into an exit status.
 * RunHeadless starts a session, adds its reporting systems to the engine, then either steps a set
 * number of frames or hands over to the autoplay. The autoplay itself is the coroutine
 * PlayLevelsTask, which waits out the splash, plays level after level and prints a line for each;
 * PlayLevels is its blocking form. A quit asked of the engine ends either kind of run early.
 */
#include "app/Headless.h"

#include <cstdio>
#include <string>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Trace.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameStats.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/net/HttpClient.h"
#include "engine/scene_render/SceneRenderer.h"
#include "game/board/Level.h"
#include "game/flow/services/AbTestController.h"
#include "game/flow/services/TavKitController.h"
#include "game/kit/ads/HouseAds.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"

namespace app {

namespace {

constexpr float STEP = 1.0f / 60.0f;
// The kit may wait for its configuration service (at most a few seconds) before the splash
// lets go.
constexpr float SPLASH_LIMIT = 120.0f;
constexpr float LEVEL_WAIT_LIMIT = 120.0f;

// Gives "a,b" for two paths and "-" for none, so the chunks field of a level line is never blank.
std::string Join(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& path : paths) {
        text += (text.empty() ? "" : ",") + path;
    }
    return text.empty() ? "-" : text;
}

// The resource paths of the chunk assets the current level was built from.
std::vector<std::string> ChosenChunkPaths() {
    std::vector<std::string> paths;
    const auto& generator = game::LevelManager::Instance().levelByChunkGenerator;
    if (!generator) {
        return paths;
    }
    const auto prefabs = engine::Resources::FindLoaded<engine::Prefab>();
    for (const auto& chunk : generator->ActiveChunksPrefabs()) {
        for (const auto& prefab : prefabs) {
            // A chunk is matched to its prefab by the address of the root object, not by name. A
            // chunk that matches no loaded prefab is left out, so the list can be shorter than the
            // level's chunks.
            if (chunk && &prefab->Root() == &chunk->Owner()) {
                paths.push_back(prefab->ResourcePath());
                break;
            }
        }
    }
    return paths;
}

// The control scheme the level was played under.
const char* ControlName() {
    // Fixed control is asked first, so it gives the name even if the diagonal test would hold too.
    if (game::AbTestController::IsFixedControl()) {
        return "fixed";
    }
    return game::AbTestController::IsDiagonalControl() ? "diagonal" : "rows";
}

// Prints the game time at which the publisher kit reported itself started, once.
class KitStartReport : public engine::EngineSystem {
  public:
    void FrameEnd() override {
        if (!reported && game::TavKitController::IsInitialized()) {
            reported = true;
            std::printf("kit initialized at %.2f s  levels_between_bonus_level %d\n",
                        engine::Time::TimeSinceStart(),
                        game::TavKitController::LevelsBetweenBonusLevel());
            std::fflush(stdout);
        }
    }

  private:
    bool reported = false;
};

bool WriteSnapshot(const Options& options) {
    if (options.snapshot.empty()) {
        return true;
    }
    engine::Camera* camera = engine::Camera::Main().Get();
    // Set beforehand for the case without a camera: the test below then stops before
    // WriteCameraPng could fill in a message.
    std::string error = "there is no main camera";
    if (camera && !options.scene.empty()) {
        // The demo scenes show their UI too (the announcer), as the window does.
        const engine::Image picture =
            engine::RenderCameraToImage(*camera, options.width, options.height, true);
        if (picture.Empty() || !engine::WritePng(options.snapshot, picture, false)) {
            std::fprintf(stderr, "piecewise: --snapshot: cannot write %s\n",
                         options.snapshot.string().c_str());
            return false;
        }
        return true;
    }
    if (!camera || !engine::WriteCameraPng(*camera, options.width, options.height, options.snapshot,
                                           false, &error)) {
        std::fprintf(stderr, "piecewise: --snapshot: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Prints the frame statistics when the run ends, whichever way it ends.
struct StatsAtEnd {
    const engine::FrameStats* stats = nullptr;
    ~StatsAtEnd() {
        if (stats) {
            std::printf("%s\n", stats->SummaryLine().c_str());
        }
    }
};

}  // namespace

int RunHeadless(const Options& options) {
    // The size is set before the session starts, because a recorded session notes the screen's
    // size in its opening data.
    engine::Screen::SetSize(options.width, options.height);
    GameSession session;
    if (!session.Start(options, false)) {
        return 1;
    }
    engine::Engine& engine = session.Engine();
    // The configuration service gets its real seconds while game time runs ahead.
    engine::HttpClient::Current().SetPaceToRealTime(true);
    // No one is there to close an advertisement.
    game::SetHouseAdsCloseByThemselves(true);
    engine.AddSystem(std::make_unique<KitStartReport>());
    // Declared after the session and so destroyed before it, while the engine still owns the
    // FrameStats this points to. That holds for each return below.
    StatsAtEnd statsAtEnd;
    if (options.stats) {
        statsAtEnd.stats = &static_cast<engine::FrameStats&>(
            engine.AddSystem(std::make_unique<engine::FrameStats>()));
    }
    if (options.autoplay <= 0) {
        std::unique_ptr<Trace> trace;
        if (options.trace) {
            trace = std::make_unique<Trace>(engine, stdout);
        }
        // A quit ends the loop before the frame count is reached. The default 600 frames at 1/60 s
        // make 10 seconds of game time.
        for (int frame = 0; frame < options.frames && !engine.QuitRequested(); ++frame) {
            engine.Step(STEP);
            if (trace) {
                trace->AfterFrame();
            }
        }
        if (engine.QuitRequested()) {
            return ReportQuit(engine);
        }
        std::printf("piecewise: ran %d frames headless\n", options.frames);
        return WriteSnapshot(options) ? 0 : 1;
    }

    const int status = PlayLevels(engine, options, nullptr);
    // The picture is taken after a lost run as well; the exit status is 0 only when both the
    // levels and the picture succeeded.
    const bool snapshotWritten = WriteSnapshot(options);
    return status == 0 && snapshotWritten ? 0 : 1;
}

int PlayLevels(engine::Engine& engine, const Options& options, std::function<void(float)> frame) {
    return PlayLevelsTask(engine, options, std::move(frame)).RunToEnd();
}

// The options are taken by value because the coroutine outlives the call that creates it: a
// reference to a caller's temporary would dangle after the first suspension. The engine is held by
// reference and has to outlive the task.
FrameTask<int> PlayLevelsTask(engine::Engine& engine, Options options,
                              std::function<void(float)> frame) {
    std::unique_ptr<Trace> trace;
    if (options.trace) {
        trace = std::make_unique<Trace>(engine, stdout);
    }
    Autoplayer player(engine, STEP);
    if (options.keys || options.gamepad) {
        // With both flags set, the gamepad is the one used.
        player.SetControls(options.gamepad ? Autoplayer::Controls::Gamepad
                                           : Autoplayer::Controls::Keyboard);
    }
    if (frame) {
        player.SetFrame(std::move(frame));
    }
    if (trace) {
        // The capture by reference holds across suspensions, since trace lives in the coroutine's
        // frame. It is declared before the player and so outlasts the callback.
        player.SetAfterFrame([&trace] { trace->AfterFrame(); });
    }
    int won = 0;
    int totalMoves = 0;
    engine::Handle<game::Level> level;
    // When the splash wait fails, level stays null and the loop below is skipped.
    if (co_await player.WaitForSplashTask(SPLASH_LIMIT)) {
        level = co_await player.WaitForNextLevelTask(nullptr, LEVEL_WAIT_LIMIT);
    } else if (!engine.QuitRequested()) {
        std::printf("autoplay: the splash screen never went away\n");
    }
    if (engine.QuitRequested()) {
        co_return ReportQuit(engine);
    }
    for (int played = 0; played < options.autoplay && level; ++played) {
        // The number, board size, chunks and control scheme are read before the play, so the
        // printed line describes the level as it began. With level 4 completed last, this one is
        // 5.
        const int number = game::ProgressManager::Instance().LastCompletedLevel() + 1;
        const auto& board = level->CurrentObjectParts();
        const int columns = static_cast<int>(board.size());
        const int rows = board.empty() ? 0 : board.front().Count();
        const std::vector<std::string> paths = ChosenChunkPaths();
        const char* control = ControlName();
        const AutoplayResult result = co_await player.PlayTask(level);
        const bool bonus = level->CurrentChunk() &&
                           level->CurrentChunk()->GetChunkType() == game::ChunkType::Bonus;
        // The end windows are answered through their buttons until the next level is there.
        engine::Handle<game::Level> next;
        if (result.won) {
            // Waiting comes before TakePressed, so the buttons that answered the end windows
            // appear on this level's line. After a loss there is no wait and next stays null.
            next = co_await player.WaitForNextLevelTask(level, LEVEL_WAIT_LIMIT);
        }
        const std::string pressed = player.TakePressed();
        std::printf(
            "level %d%s  chunks %s  board %dx%d  control %s  moves %d  seconds %.2f  %s%s%s%s\n",
            number, bonus ? " (bonus)" : "", Join(paths).c_str(), columns, rows, control,
            result.moves, result.seconds, result.won ? "won" : "FAILED ", result.failure.c_str(),
            pressed.empty() ? "" : "  pressed ", pressed.c_str());
        std::fflush(stdout);
        // Checked after the line is printed, so the level during which the game quit is still
        // reported.
        if (engine.QuitRequested()) {
            co_return ReportQuit(engine);
        }
        totalMoves += result.moves;
        if (!result.won) {
            break;
        }
        if (!next) {
            std::printf("autoplay: no level followed level %d\n", number);
            break;
        }
        // A win counts only once the next level is there. With autoplay 3, a third win that no
        // level follows leaves won at 2, and the run returns 1.
        ++won;
        level = next;
    }
    // Inside the loop level is only replaced by a level that exists, so null here means that not
    // even the first one came.
    if (!level && won == 0) {
        std::printf("level ?: no playable level was created\n");
    }
    // The whole run: splash, levels and the waits between them.
    std::printf("autoplay: won %d of %d levels, %d moves, %.1f simulated seconds\n", won,
                options.autoplay, totalMoves, static_cast<float>(engine.Clock().time));
    co_return won == options.autoplay ? 0 : 1;
}

}  // namespace app
