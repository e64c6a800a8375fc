/*
 * Precomputes, for a list of waypoints, one line to cross per waypoint and the index from which a
 * follower slows down.
 */
#include "game/presentation/pathfinding/PathInfo.h"

namespace game {

PathInfo::PathInfo(const std::vector<engine::Vector3>& waypoints, const engine::Vector3& startPos,
                   float turnDst, float stoppingDst)
    : lookPoints(waypoints),
      turnBoundaries(waypoints.size()),
      finishLineIndex(static_cast<int>(waypoints.size()) - 1) {
    engine::Vector2 previousPoint = V3ToV2(startPos);
    for (int i = 0; i < static_cast<int>(lookPoints.size()); ++i) {
        const engine::Vector2 currentPoint = V3ToV2(lookPoints[static_cast<size_t>(i)]);
        const engine::Vector3 direction3 = engine::Math::Normalized(engine::Vector3(
            currentPoint.x - previousPoint.x, 0.0f, currentPoint.y - previousPoint.y));
        const engine::Vector2 dirToCurrentPoint(direction3.x, direction3.z);
        const engine::Vector2 turnBoundaryPoint =
            i == finishLineIndex ? currentPoint : currentPoint - dirToCurrentPoint * turnDst;
        // Moving the approach point back by turnDst too keeps it behind the boundary on short
        // legs: with a leg of 1 and turnDst 5, the boundary is at -4 and the approach point at -5.
        turnBoundaries[static_cast<size_t>(i)] =
            Line(turnBoundaryPoint, previousPoint - dirToCurrentPoint * turnDst);
        previousPoint = turnBoundaryPoint;
    }
    float dstFromEndPoint = 0.0f;
    // Adds up leg lengths from the end: four waypoints 4 apart with stoppingDst 10 give 4, 8 and
    // 12, so the index is 1. A route too short to exceed stoppingDst keeps index 0.
    for (int i = static_cast<int>(lookPoints.size()) - 1; i > 0; --i) {
        dstFromEndPoint += glm::distance(lookPoints[static_cast<size_t>(i)],
                                         lookPoints[static_cast<size_t>(i - 1)]);
        if (dstFromEndPoint > stoppingDst) {
            slowDownIndex = i;
            break;
        }
    }
}

}  // namespace game
