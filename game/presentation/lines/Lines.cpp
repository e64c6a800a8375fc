/*
 * Samples a guide shape into points at one fixed height and can put them on a LineRenderer.
 * isEllipse is tested first, then useAngle picks between the ray and the Bezier curve. In all
 * three, step is a percentage, so a smaller step gives more points.
 */
#include "game/presentation/lines/Lines.h"

#include <cmath>

#include "game/common/BezieCurve.h"

namespace game {

void Lines::Visit(engine::FieldVisitor& v) {
    v.Field("yPosition", yPosition);
    v.Field("isEllipse", isEllipse);
    v.Field("ellipsePosition", ellipsePosition);
    v.Field("a", a);
    v.Field("b", b);
    v.Field("rotationAngle", rotationAngle);
    v.Field("beziePoints", beziePoints);
    v.Field("useAngle", useAngle);
    v.Field("magnitude", magnitude);
    v.Field("angle", angle);
    v.Field("step", step);
}

std::vector<engine::Vector3> Lines::GetPositions() const {
    std::vector<engine::Vector3> positions;
    if (step <= 0) {
        return positions;
    }
    if (isEllipse) {
        const float phi = rotationAngle * engine::Math::DEG_TO_RAD;
        // Both ends are included: step 25 gives 0, 90, 180, 270 and 360 degrees, five points with
        // the last on the first. A step that does not divide 100 stops short, and the loop flag
        // set in DrawLine closes the gap.
        for (int k = 0; k <= 100; k += step) {
            const float theta = static_cast<float>(k) * 360.0f * 0.01f * engine::Math::DEG_TO_RAD;
            positions.push_back({a * std::cos(theta) * std::cos(phi) -
                                     b * std::sin(theta) * std::sin(phi) + ellipsePosition.x,
                                 yPosition,
                                 ellipsePosition.z + b * std::sin(theta) * std::cos(phi) +
                                     a * std::cos(theta) * std::sin(phi)});
        }
    } else if (!useAngle) {
        for (float s = 0.0f; s <= 100.0f; s += static_cast<float>(step)) {
            engine::Vector3 point = BezieCurve::GetBezierPositionForTime(s * 0.01f, beziePoints);
            point.y = yPosition;
            positions.push_back(point);
        }
    } else {
        if (beziePoints.empty()) {
            return positions;
        }
        engine::Vector3 point(beziePoints[0].x, yPosition, beziePoints[0].z);
        positions.push_back(point);
        const float e = magnitude * static_cast<float>(step) * 0.01f;
        const engine::Vector3 direction(std::cos(angle * engine::Math::DEG_TO_RAD), 0.0f,
                                        std::sin(angle * engine::Math::DEG_TO_RAD));
        // The start point is already in the list, so 100 is excluded here. With magnitude 8 and
        // step 25, four moves of 2 end at distance 8.
        for (float s = 0.0f; s < 100.0f; s += static_cast<float>(step)) {
            point += direction * e;
            positions.push_back(point);
        }
    }
    return positions;
}

void Lines::DrawLine(engine::LineRenderer& into) {
    // Changes the stored step, so later GetPositions calls use 1 as well. A negative step is left
    // as it is and gives an empty line.
    if (step == 0) {
        step = 1;
    }
    into.SetPositions(GetPositions());
    into.loop = isEllipse;
    into.color = {0.2f, 0.4f, 1.0f, 1.0f};
}

}  // namespace game
