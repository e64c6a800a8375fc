#pragma once

#include "engine/core/Math.h"

namespace engine {

// A half line from origin along direction. The constructor makes the direction unit
// length (a zero direction stays zero, and then nothing is hit).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction)
        : origin(origin), direction(Math::Normalized(direction)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
