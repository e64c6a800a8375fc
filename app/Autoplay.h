#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameTask.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "game/board/Level.h"

namespace app {

// One drag the solver wants: the part in slot `from` dragged to slot `to`.
struct PlannedDrag {
    int fromColumn = 0;
    int fromRow = 0;
    int toColumn = 0;
    int toRow = 0;
    // True when the drag swaps across a column and a row (diagonal or fixed control).
    bool diagonal = false;
};

// The next drag that brings the board closer to solved, or nothing when it is solved (or
// when the two arrangements differ in shape or hold an empty slot: nothing to play).
// Slots are filled column by column from the left, bottom row first; a row move never
// touches the columns already done, so every slot needs at most two drags (one with
// swaps allowed).
std::optional<PlannedDrag> PlanNextDrag(const game::PartColumns& home,
                                        const game::PartColumns& current, bool swapsAllowed);
// True when both arrangements have the same columns and rows and no slot is empty.
bool SameShapeAndFilled(const game::PartColumns& home, const game::PartColumns& current);

// Where the pointer goes for a drag: pressed at `pointer` (on the board plane, over the
// part's middle), then moved so that the part, starting at its slot `from`, passes through
// each waypoint (the last one is the target slot).
struct DragPath {
    engine::Vector3 pointer{0.0f};
    engine::Vector3 from{0.0f};
    std::vector<engine::Vector3> waypoints;

    // The press and each waypoint as the pointer's screen positions (pixels, from the bottom
    // left).
    std::vector<engine::Vector2> ScreenPoints(const engine::Camera& camera) const;
};
// The path of a planned drag seen through the camera; nothing when the part is missing or
// the camera does not see the board plane.
std::optional<DragPath> PlanDragPath(const game::Level& level, const PlannedDrag& drag,
                                     const engine::Camera& camera);

struct AutoplayResult {
    bool won = false;
    int moves = 0;
    float seconds = 0.0f;
    std::string failure;
};

// Plays a level through the injectable pointer alone: presses over a part's screen
// position, drags in small steps along a path and releases, stepping the engine with a
// fixed step. Returns once the level is won, or fails after too many moves or seconds.
//
// Each wait has a blocking form, which runs its frames in a loop, and a task form (...Task),
// which runs one frame each time it is resumed, for a caller that may not block (the page).
class Autoplayer {
  public:
    // What the solver plays with: the pointer, or keys alone (the keyboard's arrows, Shift,
    // Tab and Enter, or a game controller's D-pad and A), through the engine's input.
    enum class Controls { Pointer, Keyboard, Gamepad };

    Autoplayer(engine::Engine& engine, float step) : engine(engine), step(step) {}
    void SetControls(Controls value) { controls = value; }

    AutoplayResult Play(engine::Handle<game::Level> level);
    FrameTask<AutoplayResult> PlayTask(engine::Handle<game::Level> level);

    // Steps until the level manager holds a puzzle level other than `previous`; none after
    // the time limit. Meanwhile it answers the end windows as a player would, pressing their
    // buttons where they are on the screen: claim, not now on the rate prompt, restart on
    // the revive offer. What it pressed is added to `pressed` (", "-separated).
    engine::Handle<game::Level> WaitForNextLevel(const engine::Handle<game::BaseLevel>& previous,
                                                 float limitSeconds);
    FrameTask<engine::Handle<game::Level>> WaitForNextLevelTask(
        engine::Handle<game::BaseLevel> previous, float limitSeconds);
    // Steps until the splash has gone and the main scene is there; false after the limit.
    bool WaitForSplash(float limitSeconds);
    FrameTask<bool> WaitForSplashTask(float limitSeconds);
    // Replaces how one frame is run (the window steps and draws); the default steps the engine.
    void SetFrame(std::function<void(float)> frame) { runFrame = std::move(frame); }
    // Runs after every frame (the trace).
    void SetAfterFrame(std::function<void()> callback) { afterFrame = std::move(callback); }
    // The buttons pressed since the last call.
    std::string TakePressed();

  private:
    // Runs one frame; the task that called it then awaits FrameDone.
    void Frame();
    // Steps until the condition holds; false after the time limit.
    FrameTask<bool> StepUntil(const std::function<bool()>& condition, float limitSeconds);
    FrameTask<bool> Drag(game::Level& level, const PlannedDrag& drag);
    // The same drag by keys: the focus to the part, then a held grab key and one arrow a
    // slot.
    FrameTask<bool> KeyDrag(game::Level& level, const PlannedDrag& drag);
    // A key down for a frame, then up for a frame.
    FrameTask<void> Tap(engine::KeyCode key);
    // Presses the button through the pointer, or by moving the key focus to it and Enter.
    FrameTask<void> Press(const engine::Button& button, const char* what);
    // Presses the first button an open end window offers; false when there is none to press.
    FrameTask<bool> AnswerWindows();
    FrameTask<void> Click(const engine::Button& button, const char* what);
    // The level manager's current puzzle level when it is not `previous`.
    engine::Handle<game::Level> NextLevel(const engine::Handle<game::BaseLevel>& previous);

    engine::Engine& engine;
    float step;
    float elapsed = 0.0f;
    std::function<void()> afterFrame;
    std::function<void(float)> runFrame;
    std::vector<std::pair<std::string, int>> pressed;
    // Frames to let pass after a press before pressing again.
    int pressCooldown = 0;
    Controls controls = Controls::Pointer;
};

}  // namespace app
