#pragma once

#include <vector>

#include "tools/content/MeshData.h"
#include "tools/content/preview/Image.h"

namespace content::preview {

// A mesh to draw, moved by `offset` in world space.
struct Instance {
    const MeshData* mesh = nullptr;
    engine::Vector3 offset{0, 0, 0};
};

// Orthographic camera in front of the object (looking along +z), turned by `yaw` degrees
// about y (positive shows the right side) and tilted `pitch` degrees down onto the top.
struct ViewAngles {
    float yaw = 30.0f;
    float pitch = 20.0f;
};

// Draws the instances fitted into a width x height picture: flat shading by face normal,
// depth buffer, back faces culled, `supersample` x `supersample` samples per pixel.
Image Render(const std::vector<Instance>& instances, int width, int height, ViewAngles view,
             Rgba background, int supersample = 3);

}  // namespace content::preview
