/*
 * Computes headings by passing x before z to atan2, which measures from +z towards +x and ignores
 * height.
 */
#include "game/common/CustomMath.h"

#include <cmath>

namespace game {

namespace {
constexpr float RADIANS_TO_DEGREES = 57.29578f;
}

float CustomMath::YAngle(const engine::Vector3& point) {
    return std::atan2(point.x, point.z) * RADIANS_TO_DEGREES;
}

float CustomMath::YAngleBetweenPoints(const engine::Vector3& begin, const engine::Vector3& end) {
    return YAngle(end - begin);
}

}  // namespace game
