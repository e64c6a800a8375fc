#pragma once

#include "engine/core/Math.h"

namespace game {

// A straight line on the ground plane through a point, perpendicular to the direction from
// the approach point to it; tells on which side of it a point lies. 2D points are
// (world x, world z).
struct Line {
    static constexpr float verticalLineGradient = 1e5f;

    Line() = default;
    Line(const engine::Vector2& pointOnLine, const engine::Vector2& pointPerpendicularToLine);

    bool GetSide(const engine::Vector2& p) const;
    bool HasCrossedLine(const engine::Vector2& p) const;
    float DistanceFromPoint(const engine::Vector2& p) const;
    // The line as a segment of the given length on the ground at height y, for debug drawing.
    void DrawWithGizmos(float length, float y, engine::Vector3& from, engine::Vector3& to) const;

    float gradient = 0.0f;
    float y_intercept = 0.0f;
    engine::Vector2 pointOnLine_1{0.0f};
    engine::Vector2 pointOnLine_2{0.0f};
    float gradientPerpendicular = 0.0f;
    bool approachSide = false;
};

}  // namespace game
