/*
 * Keeps a unit moving towards a target with two routines. UpdatePath asks the PathRequestManager
 * for a route and asks again when the target has moved; the answer reaches OnPathFound on a later
 * update, which builds a PathInfo and starts FollowPath to steer along it. FollowPath shares
 * following, pathIndex and speedPercent with the public getters.
 */
#include "game/presentation/pathfinding/Unit.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/common/CustomDebug.h"
#include "game/presentation/pathfinding/PathRequestManager.h"

namespace game {

namespace {

// Wait after the scene has opened before the first plan, so the grid has been built.
constexpr float FIRST_PLAN_DELAY = 0.3f;

// A zero direction, as when standing exactly on a waypoint, gives nothing to look along and
// returns fallback.
engine::Quaternion LookRotation(const engine::Vector3& direction,
                                const engine::Quaternion& fallback) {
    const engine::Vector3 forward = engine::Math::Normalized(direction);
    if (forward == engine::Vector3(0.0f)) {
        return fallback;
    }
    // Straight up or down: any up axis that is not parallel will do.
    const engine::Vector3 up =
        std::abs(forward.y) > 0.9999f ? engine::Vector3(0, 0, 1) : engine::Vector3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

}  // namespace

void Unit::Visit(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("speed", speed);
    v.Field("turnSpeed", turnSpeed);
    v.Field("turnDst", turnDst);
    v.Field("stoppingDst", stoppingDst);
}

void Unit::Start() {
    StartRoutine(UpdatePath());
}

void Unit::RequestPath() {
    if (!target) {
        return;
    }
    engine::Handle<Unit> self(this);
    PathRequestManager::RequestPath(
        PathRequest{Owner().Position(), target->Position(),
                    [self](const std::vector<engine::Vector3>& waypoints, bool success) {
                        // The unit may be gone by the frame the answer comes back.
                        if (self) {
                            self->OnPathFound(waypoints, success);
                        }
                    }});
}

engine::Routine Unit::UpdatePath() {
    // The full delay is waited, not the rest of it: a unit started at 0.2 s plans at about 0.5 s.
    if (engine::Time::TimeSinceStart() < FIRST_PLAN_DELAY) {
        co_await engine::WaitSeconds{FIRST_PLAN_DELAY};
    }
    RequestPath();
    const float sqrMoveThreshold = pathUpdateMoveThreshold * pathUpdateMoveThreshold;
    engine::Vector3 targetPosOld = target ? target->Position() : engine::Vector3(0.0f);
    while (true) {
        co_await engine::WaitSeconds{minPathUpdateTime};
        if (!target) {
            continue;
        }
        // Measured from where the target was at the last plan, so slow drift adds up. Squares are
        // compared to avoid a root: a move of 0.6 gives 0.36, over the threshold of 0.25.
        const engine::Vector3 offset = target->Position() - targetPosOld;
        const float sqrDistance = glm::dot(offset, offset);
        CustomDebug::Log(std::to_string(sqrDistance) + "    " + std::to_string(sqrMoveThreshold));
        if (sqrDistance > sqrMoveThreshold) {
            RequestPath();
            targetPosOld = target->Position();
        }
    }
}

// A failed plan changes nothing, so the unit goes on along the route it has.
void Unit::OnPathFound(const std::vector<engine::Vector3>& waypoints, bool pathSuccessful) {
    // A route with no waypoint has nothing to follow.
    if (!pathSuccessful || waypoints.empty()) {
        return;
    }
    pathInfo = std::make_unique<PathInfo>(waypoints, Owner().Position(), turnDst, stoppingDst);
    // Two follow routines would both move the unit, so the old one is stopped first.
    if (followPathRoutine) {
        StopRoutine(followPathRoutine);
        followPathRoutine = {};
    }
    followPathRoutine = StartRoutine(FollowPath());
}

engine::Routine Unit::FollowPath() {
    following = true;
    pathIndex = 0;
    // The route may be replaced while this routine runs; keep the one it was started with.
    const PathInfo path = *pathInfo;
    engine::SceneObject& self = Owner();
    // Index 0 exists because OnPathFound turns away empty routes.
    self.SetRotation(LookRotation(path.LookPoints()[0] - self.Position(), self.Rotation()));
    speedPercent = 1.0f;

    while (following) {
        const engine::Vector2 pos2D = PathInfo::V3ToV2(self.Position());
        // One long frame may cross several boundaries. The finish line is tested before the index
        // grows, which keeps it in range.
        while (path.TurnBoundaries()[static_cast<size_t>(pathIndex)].HasCrossedLine(pos2D)) {
            if (pathIndex == path.FinishLineIndex()) {
                following = false;
                break;
            }
            pathIndex += 1;
        }
        if (following) {
            if (pathIndex >= path.SlowDownIndex() && stoppingDst > 0.0f) {
                // Speed falls with the distance to the finish line: 4 away with stoppingDst 10
                // gives 0.4, or 8 units a second at speed 20. As that alone would only creep ever
                // closer, the walk ends below 0.01.
                speedPercent = engine::Math::Clamp01(
                    path.TurnBoundaries()[static_cast<size_t>(path.FinishLineIndex())]
                        .DistanceFromPoint(pos2D) /
                    stoppingDst);
                if (speedPercent < 0.01f) {
                    following = false;
                }
            }
            const engine::Quaternion targetRotation =
                LookRotation(path.LookPoints()[static_cast<size_t>(pathIndex)] - self.Position(),
                             self.Rotation());
            // Turns by a fraction of the remaining angle, 0.06 for a 0.02 s frame at turnSpeed 3;
            // the clamp stops a long frame from turning too far. Moving along the new forward
            // direction rounds the corners.
            self.SetRotation(
                glm::slerp(self.Rotation(), targetRotation,
                           engine::Math::Clamp01(engine::Time::DeltaTime() * turnSpeed)));
            self.SetPosition(self.Position() +
                             self.Forward() * (engine::Time::DeltaTime() * speed * speedPercent));
        }
        if (!following) {
            break;
        }
        co_await engine::WaitFrame{};
    }
    // The cleared handle makes IsFollowing false and leaves OnPathFound nothing to stop.
    followPathRoutine = {};
}

}  // namespace game
