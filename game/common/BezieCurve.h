#pragma once

#include <map>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// Bezier curves in Bernstein form over a table of binomial coefficients (rows 0..11, so a
// curve has at most 12 control points).
class BezieCurve {
  public:
    // Row k of Pascal's triangle under key k, for k = 0..11.
    static const std::map<int, std::vector<int>>& BinomicalCoefficients();

    // Times above 1 give the end point; negative times extrapolate. No points give the
    // origin; more than 12 throw std::out_of_range (no coefficient row).
    static engine::Vector3 GetBezierPositionForTime(
        float time, const std::vector<engine::Vector3>& bezierPoints);

    // Samples at t = 0, step, 2 step, ... while t < 1.05, so the end point is always reached
    // (and may appear more than once). Throws std::invalid_argument for a step that would
    // never get there.
    static std::vector<engine::Vector3> GetPositionsByBeziePoints(
        const std::vector<engine::Vector3>& beziePoints, float stepTime);

    // Replaces the corner at centerPosition by a quadratic arc that starts roundDistance
    // before the corner on the incoming segment and ends roundDistance before nextPosition
    // on the outgoing one, sampled at t = 0, step, ... while t <= 1.
    static std::vector<engine::Vector3> RoundLine(const engine::Vector3& centerPosition,
                                                  const engine::Vector3& nextPosition,
                                                  const engine::Vector3& previousPosition,
                                                  float roundDistance, float roundStep);
};

}  // namespace game
