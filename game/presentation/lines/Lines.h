#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/scene_render/LineRenderer.h"

namespace game {

// A guide line on the ground plane: an ellipse, a Bezier curve or a straight ray.
struct Lines {
    float yPosition = 0.0f;
    bool isEllipse = false;
    engine::Vector3 ellipsePosition{0.0f};
    float a = 0.0f;
    float b = 0.0f;
    float rotationAngle = 0.0f;
    std::vector<engine::Vector3> beziePoints;
    bool useAngle = false;
    float magnitude = 0.0f;
    float angle = 0.0f;
    int step = 0;  // percent of the parameter range per sample

    // Empty for a step that is not above 0 (it would never end).
    std::vector<engine::Vector3> GetPositions() const;
    // The debug drawing: the guide in blue on the given line (closed for an ellipse). A step
    // of 0 is taken as 1 first.
    void DrawLine(engine::LineRenderer& into);

    void Visit(engine::FieldVisitor& v);
};

}  // namespace game
