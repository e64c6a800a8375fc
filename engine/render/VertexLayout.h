#pragma once

// Internal to engine/render: attribute locations shared by the meshes, the immediate
// buffers and the shaders.

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

inline constexpr unsigned ATTRIBUTE_POSITION = 0;
inline constexpr unsigned ATTRIBUTE_NORMAL = 1;
inline constexpr unsigned ATTRIBUTE_COLOR = 2;
inline constexpr unsigned ATTRIBUTE_UV = 3;

// Vertex of the geometry built on the CPU each frame (lines, particles, UI).
struct ImmediateVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

}  // namespace engine
