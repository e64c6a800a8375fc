/*
 * Moves a target round its points at a set speed and redraws each unit's remaining route every
 * frame. Units and lines are paired by index, and the routes are read from the units, which plan
 * them on their own.
 */
#include "game/presentation/pathfinding/PathDemo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace game {

void PathDemo::Visit(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("targetPoints", targetPoints);
    v.Field("targetSpeed", targetSpeed);
    v.Field("units", units);
    v.Field("pathLines", pathLines);
    v.Field("pathHeight", pathHeight);
}

void PathDemo::Update() {
    if (target && !targetPoints.empty()) {
        // The modulo keeps the index valid if targetPoints has become shorter since the last
        // frame.
        const engine::Vector3 goal = targetPoints[nextPoint % targetPoints.size()];
        const engine::Vector3 position = target->Position();
        const engine::Vector3 toGoal = goal - position;
        const float distance = glm::length(toGoal);
        const float step = targetSpeed * engine::Time::DeltaTime();
        // Landing on a goal within one step prevents overshoot and, with a non-negative speed,
        // keeps a zero distance away from the division below. At speed 2 and a 0.02 s frame the
        // step is 0.04.
        if (distance <= step) {
            target->SetPosition(goal);
            nextPoint = (nextPoint + 1) % targetPoints.size();
        } else {
            target->SetPosition(position + toGoal / distance * step);
        }
    }
    for (size_t i = 0; i < units.size() && i < pathLines.size(); ++i) {
        const engine::Handle<Unit>& unit = units[i];
        const engine::Handle<engine::LineRenderer>& line = pathLines[i];
        if (!line) {
            continue;
        }
        std::vector<engine::Vector3> points;
        if (unit && unit->CurrentPath() && unit->IsFollowing()) {
            engine::Vector3 start = unit->Owner().Position();
            start.y = pathHeight;
            points.push_back(start);
            // The waypoints still ahead.
            const auto& lookPoints = unit->CurrentPath()->LookPoints();
            for (size_t k = static_cast<size_t>(unit->PathIndex()); k < lookPoints.size(); ++k) {
                engine::Vector3 point = lookPoints[k];
                point.y = pathHeight;
                points.push_back(point);
            }
        }
        // A unit that is not following leaves points empty, which replaces the route handed over
        // earlier.
        line->SetPositions(std::move(points));
    }
}

}  // namespace game
