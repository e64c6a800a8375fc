/*
 * Stores a line as a gradient, an intercept and two points, then tells which side of it a position
 * lies on and how far away it is. The constructor records the approach point's side, and
 * HasCrossedLine compares later positions with that record.
 */
#include "game/presentation/pathfinding/Line.h"

#include <cmath>

namespace game {

Line::Line(const engine::Vector2& pointOnLine, const engine::Vector2& pointPerpendicularToLine) {
    const float dx = pointOnLine.x - pointPerpendicularToLine.x;
    const float dy = pointOnLine.y - pointPerpendicularToLine.y;
    gradientPerpendicular = dx == 0.0f ? verticalLineGradient : dy / dx;
    // Perpendicular gradients multiply to -1. An approach from (0, 0) to (4, 0) has gradient 0, so
    // the line takes verticalLineGradient instead of dividing by zero.
    gradient = gradientPerpendicular == 0.0f ? verticalLineGradient : -1.0f / gradientPerpendicular;
    y_intercept = pointOnLine.y - gradient * pointOnLine.x;
    pointOnLine_1 = pointOnLine;
    pointOnLine_2 = pointOnLine + engine::Vector2(1.0f, gradient);
    approachSide = false;
    approachSide = GetSide(pointPerpendicularToLine);
}

bool Line::GetSide(const engine::Vector2& p) const {
    // Compares the two halves of a cross product; a point exactly on the line gives false.
    return (p.x - pointOnLine_1.x) * (pointOnLine_2.y - pointOnLine_1.y) >
           (p.y - pointOnLine_1.y) * (pointOnLine_2.x - pointOnLine_1.x);
}

bool Line::HasCrossedLine(const engine::Vector2& p) const {
    return GetSide(p) != approachSide;
}

float Line::DistanceFromPoint(const engine::Vector2& p) const {
    const float yInterceptPerpendicular = p.y - gradientPerpendicular * p.x;
    // The two-point constructor gives gradients of opposite sign, or just one of them zero, so the
    // divisor is not zero.
    const float intersectX =
        (yInterceptPerpendicular - y_intercept) / (gradient - gradientPerpendicular);
    const float intersectY = gradient * intersectX + y_intercept;
    return glm::distance(p, engine::Vector2(intersectX, intersectY));
}

void Line::DrawWithGizmos(float length, float y, engine::Vector3& from, engine::Vector3& to) const {
    const engine::Vector2 along = glm::normalize(engine::Vector2(1.0f, gradient)) * (length / 2.0f);
    from = {pointOnLine_1.x - along.x, y, pointOnLine_1.y - along.y};
    to = {pointOnLine_1.x + along.x, y, pointOnLine_1.y + along.y};
}

}  // namespace game
