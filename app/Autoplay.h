#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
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

// The next drag that brings the board closer to solved, or nothing when it is solved.
// Slots are filled column by column from the left, bottom row first; a row move never
// touches the columns already done, so every slot needs at most two drags (one with
// swaps allowed).
std::optional<PlannedDrag> PlanNextDrag(const game::PartColumns& home,
                                        const game::PartColumns& current, bool swapsAllowed);

struct AutoplayResult {
    bool won = false;
    int moves = 0;
    float seconds = 0.0f;
    std::string failure;
};

// Plays a level through the injectable pointer alone: presses over a part's screen
// position, drags in small steps along a path and releases, stepping the engine with a
// fixed step. Returns once the level is won, or fails after too many moves or seconds.
class Autoplayer {
  public:
    Autoplayer(engine::Engine& engine, float step) : engine(engine), step(step) {}

    AutoplayResult Play(engine::Handle<game::Level> level);

    // Steps until the level manager holds a puzzle level other than `previous`; none after
    // the time limit.
    engine::Handle<game::Level> WaitForNextLevel(const engine::Handle<game::BaseLevel>& previous,
                                                 float limitSeconds);

  private:
    void Frame();
    // Steps until the condition holds; false after the time limit.
    bool StepUntil(const std::function<bool()>& condition, float limitSeconds);
    bool Drag(game::Level& level, const PlannedDrag& drag);

    engine::Engine& engine;
    float step;
    float elapsed = 0.0f;
};

}  // namespace app
