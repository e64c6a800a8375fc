/*
 * Plays the puzzle by itself, feeding pointer or key input to the engine and running frames in
 * between. PlayTask repeats one cycle: wait for the parts to settle, ask PlanNextDrag for one
 * drag, carry it out with Drag or KeyDrag, then plan afresh from the changed board. Between
 * levels, WaitForNextLevelTask looks for a new level while AnswerWindows presses whatever stands
 * in the way. The waits and gestures are coroutines that run a frame and then await FrameDone, so
 * a caller can resume them step by step or use RunToEnd.
 */
#include "app/Autoplay.h"

#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Plane.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ObjectPart.h"
#include "game/board/TouchManager.h"
#include "game/flow/DesktopControls.h"
#include "game/flow/services/AbTestController.h"
#include "game/flow/splash/SplashScreen.h"
#include "game/kit/ads/HouseAdOverlay.h"
#include "game/levels/LevelManager.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseReviveWindow.h"
#include "game/ui/windows/ClaimButton.h"
#include "game/ui/windows/RateUsWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace app {

namespace {

using engine::Vector3;

bool FindPart(const game::PartColumns& columns, const engine::Handle<game::ObjectPart>& part,
              int& column, int& row) {
    for (size_t i = 0; i < columns.size(); ++i) {
        for (int j = 0; j < columns[i].Count(); ++j) {
            if (columns[i][j] == part) {
                column = static_cast<int>(i);
                row = j;
                return true;
            }
        }
    }
    return false;
}

// Distance the pointer moves per frame, in world units.
constexpr float DRAG_STEP = 0.04f;
constexpr float LEVEL_TIME_LIMIT = 600.0f;

}  // namespace

// Both arrangements of the same shape, every slot filled: a board that broken content left
// half built is not played (its slots would be read past their ends).
bool SameShapeAndFilled(const game::PartColumns& home, const game::PartColumns& current) {
    if (home.size() != current.size()) {
        return false;
    }
    for (size_t c = 0; c < home.size(); ++c) {
        if (home[c].Count() != current[c].Count()) {
            return false;
        }
        for (int r = 0; r < home[c].Count(); ++r) {
            if (!home[c][r] || !current[c][r]) {
                return false;
            }
        }
    }
    return true;
}

// Finds the first slot, column by column and from row 0 up, that holds the wrong part, and plans
// one drag for the part that belongs there. Nothing is remembered between calls: a second drag for
// the same part comes from planning again on the changed board.
std::optional<PlannedDrag> PlanNextDrag(const game::PartColumns& home,
                                        const game::PartColumns& current, bool swapsAllowed) {
    if (!SameShapeAndFilled(home, current)) {
        return std::nullopt;
    }
    for (size_t c = 0; c < home.size(); ++c) {
        for (int r = 0; r < home[c].Count(); ++r) {
            const auto& wanted = home[c][r];
            if (current[c][r] == wanted) {
                continue;
            }
            int x = 0;
            int y = 0;
            if (!FindPart(current, wanted, x, y)) {
                return std::nullopt;
            }
            const int column = static_cast<int>(c);
            // In line with its slot already, so one straight drag is enough. In the same column
            // the part lies above row r, since the rows below are finished.
            if (x == column || y == r) {
                return PlannedDrag{x, y, column, r, false};
            }
            if (swapsAllowed) {
                return PlannedDrag{x, y, column, r, true};
            }
            // Into the column along its row when that row is not done yet; otherwise first
            // up or down its own column (to the right of the finished ones) to row r.
            if (y >= r) {
                // For slot (0, 1) and a part at (2, 2), this drags it to (0, 2), and the next plan
                // brings it down the column to (0, 1).
                return PlannedDrag{x, y, column, y, false};
            }
            // A part at (2, 0) wanted in (0, 1) cannot cross along row 0, because (0, 0) is
            // finished. It rises to (2, 1) first, and the next plan takes it across.
            return PlannedDrag{x, y, x, r, false};
        }
    }
    return std::nullopt;
}

// A runFrame that is set replaces the engine step entirely, so it has to step the engine itself.
// elapsed grows by the fixed step either way, counting stepped time and not clock time.
void Autoplayer::Frame() {
    if (runFrame) {
        runFrame(step);
    } else {
        engine.Step(step);
    }
    elapsed += step;
    if (afterFrame) {
        afterFrame();
    }
}

std::string Autoplayer::TakePressed() {
    std::string text;
    // Entries ("claim", 1) and ("a star", 2) give "claim, a star x2". The list is emptied
    // afterwards, so a press is reported once.
    for (const auto& [what, count] : pressed) {
        text += (text.empty() ? "" : ", ") + what;
        if (count > 1) {
            text += " x" + std::to_string(count);
        }
    }
    pressed.clear();
    return text;
}

bool Autoplayer::WaitForSplash(float limitSeconds) {
    return WaitForSplashTask(limitSeconds).RunToEnd();
}

FrameTask<bool> Autoplayer::WaitForSplashTask(float limitSeconds) {
    // A missing splash is not enough: the level manager must exist too. StepUntil holds its
    // condition by reference, and awaiting it in the same expression keeps the temporary alive; a
    // task stored for later would refer to a dead one.
    co_return co_await StepUntil(
        [&] {
            return engine.FindObjectOfType<game::LevelManager>() &&
                   !engine.FindObjectOfType<game::SplashScreen>();
        },
        limitSeconds);
}

FrameTask<void> Autoplayer::Click(const engine::Button& button, const char* what) {
    auto rect = button.Owner().GetComponent<engine::RectTransform>();
    if (!rect) {
        co_return;
    }
    rect->UpdateLayoutChain();
    const engine::Vector2 at = rect->ScreenRect().Center();
    // Down and up go in separate frames, so the engine sees the pointer held before it is
    // released.
    engine::InputSystem::Inject().PointerDown(at);
    Frame();
    co_await FrameDone{};
    engine::InputSystem::Inject().PointerUp();
    Frame();
    co_await FrameDone{};
    // Repeated presses of the same button are counted, not listed.
    if (!pressed.empty() && pressed.back().first == what) {
        // Only neighbours merge: claim, claim, restart makes two entries, while claim, restart,
        // claim makes three.
        ++pressed.back().second;
    } else {
        pressed.emplace_back(what, 1);
    }
    // A window that has taken the press starts hiding; give it time before the next one.
    pressCooldown = 30;
}

FrameTask<void> Autoplayer::Tap(engine::KeyCode key) {
    engine::InputSystem::Inject().KeyDown(key);
    Frame();
    co_await FrameDone{};
    engine::InputSystem::Inject().KeyUp(key);
    Frame();
    co_await FrameDone{};
}

FrameTask<void> Autoplayer::Press(const engine::Button& button, const char* what) {
    // Click logs the press and starts the cooldown itself; the key path below has to do both on
    // its own.
    if (controls == Controls::Pointer) {
        co_await Click(button, what);
        co_return;
    }
    auto keys = engine.FindObjectOfType<game::DesktopControls>();
    if (!keys) {
        co_return;
    }
    const bool pad = controls == Controls::Gamepad;
    // The focus starts on the window's default button; Tab (the D-pad) walks on from there.
    Frame();
    co_await FrameDone{};
    // Focus is compared by address, so button must be the window's own object and not a copy. The
    // bound ends the walk when the focus never reaches it.
    for (int tries = 0; tries < 16 && keys->FocusedButton().Get() != &button; ++tries) {
        co_await Tap(pad ? engine::KeyCode::GamepadRight : engine::KeyCode::Tab);
    }
    // Nothing is logged and no cooldown starts here, so the next AnswerWindows call can try again
    // at once.
    if (keys->FocusedButton().Get() != &button) {
        co_return;
    }
    co_await Tap(pad ? engine::KeyCode::GamepadA : engine::KeyCode::Return);
    if (!pressed.empty() && pressed.back().first == what) {
        ++pressed.back().second;
    } else {
        pressed.emplace_back(what, 1);
    }
    pressCooldown = 30;
}

FrameTask<bool> Autoplayer::KeyDrag(game::Level& level, const PlannedDrag& drag) {
    auto keys = engine.FindObjectOfType<game::DesktopControls>();
    if (!keys) {
        co_return false;
    }
    const bool pad = controls == Controls::Gamepad;
    using engine::KeyCode;
    const KeyCode left = pad ? KeyCode::GamepadLeft : KeyCode::LeftArrow;
    const KeyCode right = pad ? KeyCode::GamepadRight : KeyCode::RightArrow;
    const KeyCode down = pad ? KeyCode::GamepadDown : KeyCode::DownArrow;
    const KeyCode up = pad ? KeyCode::GamepadUp : KeyCode::UpArrow;
    const KeyCode grab = pad ? KeyCode::GamepadA : KeyCode::LeftShift;

    // The first arrow of a level only shows the choice.
    if (!keys->HasBoardFocus()) {
        co_await Tap(right);
    }
    // The focus is read again after each tap, columns first and then rows: from (0, 0) to (2, 1)
    // that is right, right, up. Up raises the row, because row 0 is the bottom one.
    for (int tries = 0;
         tries < 32 && !level.IsLevelEnded() &&
         (keys->FocusColumn() != drag.fromColumn || keys->FocusRow() != drag.fromRow);
         ++tries) {
        if (keys->FocusColumn() != drag.fromColumn) {
            co_await Tap(keys->FocusColumn() < drag.fromColumn ? right : left);
        } else {
            co_await Tap(keys->FocusRow() < drag.fromRow ? up : down);
        }
        if (engine.QuitRequested()) {
            co_return false;
        }
    }
    if (keys->FocusColumn() != drag.fromColumn || keys->FocusRow() != drag.fromRow) {
        co_return false;
    }
    // The handle is copied before the first shift, because the part is then followed by identity
    // while its slot changes.
    const auto part = level.CurrentObjectParts()[drag.fromColumn][drag.fromRow];
    engine::InputSystem::Inject().KeyDown(grab);
    Frame();
    co_await FrameDone{};
    bool arrived = false;
    // The part's slot is looked up before each tap, so an arrow that had no effect is simply
    // repeated. From (2, 2) to (0, 2), two left taps are sent and the third pass sees the arrival.
    // Leave this loop with break, not co_return, or the grab key stays held.
    for (int tries = 0; tries < 32 && !level.IsLevelEnded() && !engine.QuitRequested(); ++tries) {
        int column = 0;
        int row = 0;
        if (!FindPart(level.CurrentObjectParts(), part, column, row)) {
            break;
        }
        if (column == drag.toColumn && row == drag.toRow) {
            arrived = true;
            break;
        }
        if (column != drag.toColumn) {
            co_await Tap(column < drag.toColumn ? right : left);
        } else {
            co_await Tap(row < drag.toRow ? up : down);
        }
    }
    engine::InputSystem::Inject().KeyUp(grab);
    Frame();
    co_await FrameDone{};
    // A winning shift can end the loop through its condition before arrived is set, so an ended
    // level counts as success too.
    co_return arrived || level.IsLevelEnded();
}

FrameTask<bool> Autoplayer::AnswerWindows() {
    // Each call uses up one frame of the cooldown, as WaitForNextLevelTask calls this once per
    // pass of its loop.
    if (pressCooldown > 0) {
        --pressCooldown;
        co_return false;
    }
    auto manager = engine.FindObjectOfType<game::WindowManager>();
    if (!manager || game::TouchManager::IsInputDisabled()) {
        co_return false;
    }
    // A player waits for an advertisement to end rather than tapping on it, and closes it
    // once it offers its close button (in a window it does not close by itself).
    if (auto overlay = engine.FindObjectOfType<game::HouseAdOverlay>()) {
        const auto close = overlay->CloseButton();
        if (overlay->CanClose() && close && close->Owner().ActiveInHierarchy()) {
            if (controls == Controls::Pointer) {
                co_await Press(*close, "close ad");
            } else {
                // By keys the accept key is sent directly, without Press and its focus walk, so
                // the log and the cooldown are set here.
                co_await Tap(controls == Controls::Gamepad ? engine::KeyCode::GamepadA
                                                           : engine::KeyCode::Return);
                pressed.emplace_back("close ad", 1);
                pressCooldown = 30;
            }
            co_return true;
        }
        co_return false;
    }
    auto usable = [](const engine::Handle<engine::Button>& button) {
        return button && button->Owner().ActiveInHierarchy() && button->IsInteractable();
    };
    // The rate prompt gets a pass of its own, so it is answered first wherever it stands in the
    // list. While it is open with nothing usable, the end window is left alone as well.
    for (const auto& window : manager->ActiveWindows()) {
        if (!window) {
            continue;
        }
        // The prompt first: it stands in front of the end window.
        if (auto* rate = dynamic_cast<game::RateUsWindow*>(window.Get())) {
            if (usable(rate->notNowButton)) {
                co_await Press(*rate->notNowButton, "not now");
                co_return true;
            }
            if (usable(rate->laterButton)) {
                co_await Press(*rate->laterButton, "later");
                co_return true;
            }
            for (const auto& star : rate->starsButton) {
                if (usable(star)) {
                    co_await Press(*star, "a star");
                    co_return true;
                }
            }
            co_return false;
        }
    }
    for (const auto& window : manager->ActiveWindows()) {
        if (!window) {
            continue;
        }
        if (auto* end = dynamic_cast<game::BaseEndLevelWindow*>(window.Get())) {
            if (end->claimButton && usable(end->claimButton->button)) {
                co_await Press(*end->claimButton->button, "claim");
                co_return true;
            }
        } else if (auto* revive = dynamic_cast<game::BaseReviveWindow*>(window.Get())) {
            // Restart is preferred; continue is pressed only when restart is not usable.
            if (usable(revive->restartButton)) {
                co_await Press(*revive->restartButton, "restart");
                co_return true;
            }
            if (usable(revive->continueButton)) {
                co_await Press(*revive->continueButton, "continue");
                co_return true;
            }
        }
    }
    co_return false;
}

FrameTask<bool> Autoplayer::StepUntil(const std::function<bool()>& condition, float limitSeconds) {
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. A step of 0.02 and a limit of 30 give about 1500 frames.
    for (float waited = 0.0f; waited < limitSeconds; waited += step) {
        if (condition()) {
            co_return true;
        }
        if (engine.QuitRequested()) {
            co_return false;
        }
        Frame();
        co_await FrameDone{};
    }
    co_return condition();
}

std::optional<DragPath> PlanDragPath(const game::Level& level, const PlannedDrag& drag,
                                     const engine::Camera& camera) {
    const auto& parts = level.CurrentObjectParts();
    // The sign is tested before the cast, since a negative column would become a huge size_t. The
    // target must be a slot of the same board.
    if (drag.fromColumn < 0 || static_cast<size_t>(drag.fromColumn) >= parts.size() ||
        drag.fromRow < 0 || drag.fromRow >= parts[drag.fromColumn].Count()) {
        return std::nullopt;
    }
    auto part = parts[drag.fromColumn][drag.fromRow];
    if (!part) {
        return std::nullopt;
    }
    auto collider = part->GetComponent<engine::Collider>();
    const Vector3 grip = collider ? collider->WorldBounds().center : part->Owner().Position();
    const Vector3 pressScreen = camera.WorldToScreenPoint(grip);

    // The pointer's point on the board plane; the part follows its movement there.
    const engine::Plane board(Vector3(0, 0, 1), Vector3(0));
    // The ray passes through the grip but meets the plane z = 0 elsewhere when the grip stands in
    // front of it. From a camera at (0, 0, 10), a grip at (1, 0, 2) gives the pointer (1.25, 0,
    // 0).
    const engine::Ray ray = camera.ScreenPointToRay(pressScreen);
    float enter = 0.0f;
    if (!board.Raycast(ray, enter)) {
        return std::nullopt;
    }
    DragPath path;
    path.pointer = ray.GetPoint(enter);

    const auto& slots = level.ObjectPartsStartPositions();
    const Vector3 from = slots[drag.fromColumn][drag.fromRow];
    const Vector3 to = slots[drag.toColumn][drag.toRow];
    path.from = from;
    // A swap goes round the other slots: off to the corner between rows and columns next to
    // the target, then straight in.
    if (drag.diagonal) {
        // The signs of dx and dy tell on which side of the target the start lies. The neighbour on
        // that side exists when the slots differ in both column and row, and its distance gives
        // the spacing. Columns and rows are taken to grow with x and y.
        const float dx = std::copysign(0.5f, from.x - to.x);
        const float dy = std::copysign(0.5f, from.y - to.y);
        const int nextColumn = drag.toColumn + (dx > 0 ? 1 : -1);
        const int nextRow = drag.toRow + (dy > 0 ? 1 : -1);
        const float spacingX = std::fabs(slots.at(nextColumn)[drag.toRow].x - to.x);
        const float spacingY = std::fabs(slots[drag.toColumn].at(nextRow).y - to.y);
        const Vector3 corner = to + Vector3(dx * spacingX, dy * spacingY, 0.0f);
        const float sx = std::copysign(0.5f * spacingX, to.x - from.x);
        const float sy = std::copysign(0.5f * spacingY, to.y - from.y);
        // With slots one unit apart, a swap from (2, 2) to (0, 0) has its corner at (0.5, 0.5) and
        // sx = sy = -0.5. The path goes by (1.5, 1.5), between the rows to (0.5, 1.5), between the
        // columns to (0.5, 0.5), then in. For diagonal neighbours these three points coincide, and
        // Drag passes the repeats without a step.
        path.waypoints.push_back(from + Vector3(sx, sy, 0.0f));
        path.waypoints.push_back(Vector3(corner.x, from.y + sy, from.z));
        path.waypoints.push_back(corner);
    }
    path.waypoints.push_back(to);
    return path;
}

std::vector<engine::Vector2> DragPath::ScreenPoints(const engine::Camera& camera) const {
    std::vector<engine::Vector2> points{engine::Vector2(camera.WorldToScreenPoint(pointer))};
    for (const Vector3& waypoint : waypoints) {
        // The pointer stays on the board plane (the drag moves it across, not in depth).
        Vector3 offset = waypoint - from;
        // Adding the part's offset to the press point keeps the grip where it was taken: from (0,
        // 0), waypoint (1, 0) and a press at (0.2, 0.1) give (1.2, 0.1).
        offset.z = 0.0f;
        points.emplace_back(camera.WorldToScreenPoint(pointer + offset));
    }
    return points;
}

FrameTask<bool> Autoplayer::Drag(game::Level& level, const PlannedDrag& drag) {
    engine::Camera* camera = engine::Camera::Main().Get();
    if (!camera) {
        co_return false;
    }
    const auto path = PlanDragPath(level, drag, *camera);
    if (!path) {
        co_return false;
    }
    Vector3 pointer = path->pointer;
    const Vector3 from = path->from;
    const auto& waypoints = path->waypoints;
    const size_t waypointCount = waypoints.size();

    engine::InputSystem::Inject().PointerDown(engine::Vector2(camera->WorldToScreenPoint(pointer)));
    Frame();
    co_await FrameDone{};
    // Where the part should be by now, worked out from the steps sent and not read from the part.
    Vector3 partPosition = from;
    for (size_t w = 0; w < waypointCount; ++w) {
        const Vector3& target = waypoints[w];
        // A win ends the drag: the player lets go once the object is whole.
        while (!level.IsLevelEnded() &&
               glm::length(Vector3(target.x - partPosition.x, target.y - partPosition.y, 0)) >
                   1e-4f) {
            // A gap of 0.1 is covered in steps of 0.04, 0.04 and 0.02. normalize is reached only
            // with a length above DRAG_STEP, so it never gets a zero vector.
            Vector3 delta(target.x - partPosition.x, target.y - partPosition.y, 0.0f);
            if (glm::length(delta) > DRAG_STEP) {
                delta = glm::normalize(delta) * DRAG_STEP;
            }
            partPosition += delta;
            pointer += delta;
            engine::InputSystem::Inject().PointerMove(
                engine::Vector2(camera->WorldToScreenPoint(pointer)));
            Frame();
            co_await FrameDone{};
            if (elapsed > LEVEL_TIME_LIMIT || engine.QuitRequested()) {
                co_return false;
            }
        }
    }
    // Reached both after the last waypoint and after a win, so either way the pointer is released.
    engine::InputSystem::Inject().PointerUp();
    Frame();
    co_await FrameDone{};
    co_return true;
}

engine::Handle<game::Level> Autoplayer::WaitForNextLevel(
    const engine::Handle<game::BaseLevel>& previous, float limitSeconds) {
    return WaitForNextLevelTask(previous, limitSeconds).RunToEnd();
}

engine::Handle<game::Level> Autoplayer::NextLevel(const engine::Handle<game::BaseLevel>& previous) {
    // Behind the splash the main scene, and its level manager, may not be there yet.
    auto manager = engine.FindObjectOfType<game::LevelManager>();
    auto current = manager ? manager->CurrentLevel() : nullptr;
    if (current && !(current == previous)) {
        return current.As<game::Level>();
    }
    return nullptr;
}

// previous is taken by value, because the coroutine can still be suspended when its caller's
// argument is gone.
FrameTask<engine::Handle<game::Level>> Autoplayer::WaitForNextLevelTask(
    engine::Handle<game::BaseLevel> previous, float limitSeconds) {
    for (float waited = 0.0f;; waited += step) {
        if (auto next = NextLevel(previous)) {
            co_return next;
        }
        // Pressing a button runs frames of its own. They do not add to waited, and the new level
        // may appear during them, hence the second look before giving up.
        co_await AnswerWindows();
        if (waited >= limitSeconds || engine.QuitRequested()) {
            co_return NextLevel(previous);
        }
        Frame();
        co_await FrameDone{};
    }
}

AutoplayResult Autoplayer::Play(engine::Handle<game::Level> level) {
    return PlayTask(std::move(level)).RunToEnd();
}

FrameTask<AutoplayResult> Autoplayer::PlayTask(engine::Handle<game::Level> level) {
    AutoplayResult result;
    // Drag tests its time limit against this counter and the result's seconds come from it, so
    // each level starts at zero.
    elapsed = 0.0f;
    using State = game::Level::LevelState;
    auto playable = [&] { return !level || level->CurrentLevelState() != State::Show; };
    if (!co_await StepUntil(playable, 30.0f)) {
        result.failure = "the level never left its show animation";
        co_return result;
    }
    const bool swaps =
        game::AbTestController::IsDiagonalControl() || game::AbTestController::IsFixedControl();
    const int limit = 64;
    while (level && !level->IsLevelEnded() && !engine.QuitRequested()) {
        // The plan depends on which part sits in which slot, so it waits until no part is on the
        // move.
        if (!co_await StepUntil([&] { return !level || level->MovedObjectParts().empty(); },
                                30.0f)) {
            result.failure = "parts kept travelling";
            break;
        }
        if (!level || level->IsLevelEnded()) {
            break;
        }
        // Tested apart from the planner, whose empty result would not tell a broken board from a
        // solved one.
        if (!SameShapeAndFilled(level->ObjectParts(), level->CurrentObjectParts())) {
            result.failure = "the board has empty or missing slots";
            break;
        }
        // Keys shift along rows and columns only.
        auto drag = PlanNextDrag(level->ObjectParts(), level->CurrentObjectParts(),
                                 swaps && controls == Controls::Pointer);
        if (!drag) {
            result.failure = "solved board that did not win";
            break;
        }
        // One co_await per statement: GCC 12 mishandles a co_await of a conditional expression.
        bool moved = false;
        if (controls == Controls::Pointer) {
            moved = co_await Drag(*level, *drag);
        } else {
            moved = co_await KeyDrag(*level, *drag);
        }
        // moves grows only past this test, so the message does not count the drag that has just
        // failed.
        if (result.moves >= limit || !moved) {
            result.failure = "gave up after " + std::to_string(result.moves) + " moves";
            break;
        }
        ++result.moves;
    }
    // Read from the level itself, not from how the loop ended. If the level went away, won is
    // false and failure may be empty.
    result.won = level && level->IsLevelEnded();
    result.seconds = elapsed;
    co_return result;
}

}  // namespace app
