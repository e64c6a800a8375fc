#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/presentation/pathfinding/Line.h"

namespace game {

// A planned route: the waypoints, a turn boundary before each one and where to start
// slowing down.
class PathInfo {
  public:
    PathInfo() = default;
    PathInfo(const std::vector<engine::Vector3>& waypoints, const engine::Vector3& startPos,
             float turnDst, float stoppingDst);

    static engine::Vector2 V3ToV2(const engine::Vector3& v3) { return {v3.x, v3.z}; }

    const std::vector<engine::Vector3>& LookPoints() const { return lookPoints; }
    const std::vector<Line>& TurnBoundaries() const { return turnBoundaries; }
    int FinishLineIndex() const { return finishLineIndex; }
    int SlowDownIndex() const { return slowDownIndex; }

  private:
    std::vector<engine::Vector3> lookPoints;
    std::vector<Line> turnBoundaries;
    int finishLineIndex = -1;
    int slowDownIndex = 0;
};

}  // namespace game
