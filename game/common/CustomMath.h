#pragma once

#include "engine/core/Math.h"

namespace game {

// Headings on the ground plane (x-z, y up).
class CustomMath {
  public:
    // Degrees in -180..180: 0 along +z, 90 along +x, -90 along -x.
    static float YAngle(const engine::Vector3& point);
    // The heading from begin towards end.
    static float YAngleBetweenPoints(const engine::Vector3& begin, const engine::Vector3& end);
};

}  // namespace game
