#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace game {

// Walking along a polyline.
class LinearMovement {
  public:
    // Sum of the segment lengths; 0 for fewer than two points.
    static float AllPositionDistance(const std::vector<engine::Vector3>& positions);

    // The point reached after travelling time * speed from the first point; the first point
    // for time <= 0 and the last one past the end. Throws std::out_of_range without points.
    static engine::Vector3 PositionBytTime(const std::vector<engine::Vector3>& positions,
                                           float time, float speed);

    // Scene-editor debug drawing of the polyline; draws nothing in a built game. Throws
    // std::out_of_range without points.
    static void GizmosDrawFigure(const std::vector<engine::Vector3>& positions,
                                 const engine::Color& color, bool isLoop);
};

}  // namespace game
