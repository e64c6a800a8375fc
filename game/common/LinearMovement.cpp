/*
 * Measures and walks a polyline by adding up its segment lengths from the first point. Nothing is
 * cached, so each measurement or lookup goes through the segments again.
 */
#include "game/common/LinearMovement.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

void RequirePoints(const std::vector<engine::Vector3>& positions, const char* operation) {
    if (positions.empty()) {
        throw std::out_of_range(std::string(operation) + ": the polyline has no points");
    }
}

}  // namespace

float LinearMovement::AllPositionDistance(const std::vector<engine::Vector3>& positions) {
    float distance = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) {
        distance += glm::length(positions[i] - positions[i - 1]);
    }
    return distance;
}

engine::Vector3 LinearMovement::PositionBytTime(const std::vector<engine::Vector3>& positions,
                                                float time, float speed) {
    RequirePoints(positions, "PositionBytTime");
    if (time <= 0.0f) {
        return positions.front();
    }
    const float distance = time * speed;
    float start = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) {
        const engine::Vector3 segment = positions[i] - positions[i - 1];
        const float end = start + glm::length(segment);
        // Here start and end are path lengths at the two ends of this segment. With points at x =
        // 0, 3 and 10, a distance of 5 passes the first segment and lands 5 - 3 = 2 into the
        // second, at x = 5.
        if (distance <= end) {
            return positions[i - 1] + engine::Math::Normalized(segment) * (distance - start);
        }
        start = end;
    }
    // Reached past the total length, and for a lone point at positive times.
    return positions.back();
}

void LinearMovement::GizmosDrawFigure(const std::vector<engine::Vector3>& positions,
                                      const engine::Color&, bool) {
    // There is no scene editor in the built game, so there is nothing to draw on.
    RequirePoints(positions, "GizmosDrawFigure");
}

}  // namespace game
