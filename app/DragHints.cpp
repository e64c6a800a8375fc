/*
 * Prints the solver's next drag at the end of a frame, without playing it. FrameEnd first checks
 * that a level is in play with its board at rest, then plans a drag from the columns, maps its
 * path through the main camera and turns the points into fractions of the target size. The level,
 * arrangement and points of the last printed line are kept, and a result that matches all three
 * prints nothing.
 */
#include "app/DragHints.h"

#include <cmath>
#include <string>

#include "app/Autoplay.h"
#include "engine/graphics/Camera.h"
#include "game/board/TouchManager.h"
#include "game/flow/services/AbTestController.h"
#include "game/levels/LevelManager.h"

namespace app {

namespace {

bool SameArrangement(const game::PartColumns& a, const game::PartColumns& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t c = 0; c < a.size(); ++c) {
        if (a[c].parts != b[c].parts) {
            return false;
        }
    }
    return true;
}

// A move of the board on the screen smaller than this (a share of its size) is not news.
constexpr float SCREEN_TOLERANCE = 0.002f;

// FrameEnd passes the last printed points as b, so a slow drift adds up until it passes the
// tolerance: from 0.3012, a move to 0.3025 is ignored and one to 0.3040 is printed.
bool SamePoints(const std::vector<engine::Vector2>& a, const std::vector<engine::Vector2>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i].x - b[i].x) > SCREEN_TOLERANCE ||
            std::fabs(a[i].y - b[i].y) > SCREEN_TOLERANCE) {
            return false;
        }
    }
    return true;
}

}  // namespace

void DragHints::FrameEnd() {
    auto manager = engine.FindObjectOfType<game::LevelManager>();
    engine::Handle<game::Level> current;
    if (manager) {
        current = manager->CurrentLevel().As<game::Level>();
    }
    engine::Camera* camera = engine::Camera::Main().Get();
    using State = game::Level::LevelState;
    if (!current || !camera || current->CurrentLevelState() != State::Game ||
        current->IsLevelEnded() || !current->MovedObjectParts().empty() ||
        game::TouchManager::IsInputDisabled()) {
        return;
    }
    const auto& board = current->CurrentObjectParts();
    const bool swaps =
        game::AbTestController::IsDiagonalControl() || game::AbTestController::IsFixedControl();
    const auto drag = PlanNextDrag(current->ObjectParts(), board, swaps);
    if (!drag) {
        return;
    }
    const auto path = PlanDragPath(*current, *drag, *camera);
    const engine::Vector2 size = camera->TargetSize();
    if (!path || size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    std::vector<engine::Vector2> shares;
    for (const engine::Vector2& point : path->ScreenPoints(*camera)) {
        // Screen points count y up from the bottom, the printed fractions count down from the top:
        // y 720 on a target 960 high becomes 1 - 0.75 = 0.25.
        shares.emplace_back(point.x / size.x, 1.0f - point.y / size.y);
    }
    if (current == level && SameArrangement(board, arrangement) && SamePoints(shares, points)) {
        return;
    }
    level = current;
    arrangement = board;
    points = shares;
    std::string line = "drag " + std::to_string(++printed) + "  from " +
                       std::to_string(drag->fromColumn) + "," + std::to_string(drag->fromRow) +
                       "  to " + std::to_string(drag->toColumn) + "," +
                       std::to_string(drag->toRow) + "  at";
    char text[32];
    for (const engine::Vector2& share : shares) {
        std::snprintf(text, sizeof text, " %.4f,%.4f", share.x, share.y);
        line += text;
    }
    std::fprintf(out, "%s\n", line.c_str());
    // Flushed at once, so a script reading the output through a pipe can act on the line while the
    // game runs on.
    std::fflush(out);
}

}  // namespace app
