#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: x and y of its lower left corner, then its size. UI screen
// rectangles are in pixels with the origin at the bottom left of the screen.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMax(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Lower edges inside, upper edges outside, so that touching rectangles never both hit.
    bool Contains(const Vector2& point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    // The same area with a non-negative size (mirrored elements have negative sizes).
    Rect Normalized() const {
        const Vector2 a = Min();
        const Vector2 b = Max();
        return MinMax(glm::min(a, b), glm::max(a, b));
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
