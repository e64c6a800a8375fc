/*
 * Evaluates Bezier curves as weighted sums of their control points and samples them into lists of
 * points. Both samplers check the step before the loop, then advance t through NextSampleTime and
 * evaluate each t with GetBezierPositionForTime. The weights come from a table of binomial
 * coefficients that is built once and then only read.
 */
#include "game/common/BezieCurve.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

namespace {

constexpr int MAX_COEFFICIENT_ROW = 11;
// Past 1 so that accumulated float error cannot stop the samples short of the end point.
constexpr float SAMPLE_END = 1.05f;

// Inner entries are the sum of the two above them: row 3, {1, 3, 3, 1}, gives row 4, {1, 4, 6, 4,
// 1}. The ends keep the 1 they are filled with.
std::map<int, std::vector<int>> MakeCoefficients() {
    std::map<int, std::vector<int>> rows;
    rows[0] = {1};
    for (int k = 1; k <= MAX_COEFFICIENT_ROW; ++k) {
        const std::vector<int>& above = rows[k - 1];
        std::vector<int> row(k + 1, 1);
        for (int i = 1; i < k; ++i) {
            row[i] = above[i - 1] + above[i];
        }
        rows[k] = std::move(row);
    }
    return rows;
}

// A step that is not positive, or too small to move t near 1, would sample forever.
void RequireStep(float step) {
    // Written as a negation so that NaN is refused too. The second test catches steps lost to
    // rounding, such as 1e-9.
    if (!(step > 0.0f) || 1.0f + step == 1.0f) {
        throw std::invalid_argument("curve sample step " + std::to_string(step) +
                                    " can never reach the end of the curve");
    }
}

// The check above leaves only rounding ties; this one catches those where they happen.
float NextSampleTime(float t, float step) {
    const float next = t + step;
    if (!(next > t)) {
        throw std::invalid_argument("curve sample step " + std::to_string(step) +
                                    " does not advance from t = " + std::to_string(t));
    }
    return next;
}

}  // namespace

const std::map<int, std::vector<int>>& BezieCurve::BinomicalCoefficients() {
    static const std::map<int, std::vector<int>> coefficients = MakeCoefficients();
    return coefficients;
}

engine::Vector3 BezieCurve::GetBezierPositionForTime(
    float time, const std::vector<engine::Vector3>& bezierPoints) {
    engine::Vector3 result(0.0f);
    const int n = static_cast<int>(bezierPoints.size());
    if (n == 0) {
        return result;
    }
    const std::vector<int>& row = BinomicalCoefficients().at(n - 1);
    const float t = std::min(time, 1.0f);
    const float u = 1.0f - t;
    // For three points at t = 0.5 the weights are 0.25, 0.5 and 0.25; for t in 0..1 they sum to 1.
    for (int i = 0; i < n; ++i) {
        // std::pow(0, 0) is 1, as the Bernstein form needs at both ends.
        const float weight = std::pow(u, static_cast<float>(n - 1 - i)) *
                             static_cast<float>(row[i]) * std::pow(t, static_cast<float>(i));
        result += bezierPoints[i] * weight;
    }
    return result;
}

std::vector<engine::Vector3> BezieCurve::GetPositionsByBeziePoints(
    const std::vector<engine::Vector3>& beziePoints, float stepTime) {
    RequireStep(stepTime);
    std::vector<engine::Vector3> samples;
    float t = 0.0f;
    // A step of 0.25 samples 0, 0.25, 0.5, 0.75 and 1; 1.25 then ends the loop.
    do {
        samples.push_back(GetBezierPositionForTime(t, beziePoints));
        t = NextSampleTime(t, stepTime);
    } while (t < SAMPLE_END);
    return samples;
}

std::vector<engine::Vector3> BezieCurve::RoundLine(const engine::Vector3& centerPosition,
                                                   const engine::Vector3& nextPosition,
                                                   const engine::Vector3& previousPosition,
                                                   float roundDistance, float roundStep) {
    // With previousPosition at x = 0, the corner at x = 10 and a distance of 2, the arc starts at
    // x = 8.
    const engine::Vector3 start =
        centerPosition -
        engine::Math::Normalized(centerPosition - previousPosition) * roundDistance;
    const engine::Vector3 end =
        nextPosition - engine::Math::Normalized(nextPosition - centerPosition) * roundDistance;
    const std::vector<engine::Vector3> controlPoints{start, centerPosition, end};
    RequireStep(roundStep);

    std::vector<engine::Vector3> samples;
    // The limit here is 1, not SAMPLE_END: a step of 0.3 samples 0, 0.3, 0.6 and 0.9 and adds no
    // point at the end.
    for (float t = 0.0f; t <= 1.0f; t = NextSampleTime(t, roundStep)) {
        samples.push_back(GetBezierPositionForTime(t, controlPoints));
    }
    return samples;
}

}  // namespace game
