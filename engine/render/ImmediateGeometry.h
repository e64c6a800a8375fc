#pragma once

// Internal to engine/render: geometry built on the CPU each frame for the immediate
// passes (UI quads with fills, camera-facing line ribbons and particles).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/VertexLayout.h"

namespace engine {

struct ImmediateGeometry {
    std::vector<ImmediateVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// Where a camera stands and how it is turned, from its view and projection matrices.
struct CameraFrame {
    Vector3 position{0.0f};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};
    bool orthographic = false;
};
CameraFrame CameraFrameOf(const CameraView& camera);

// The quad shows no see-through pixel and covers all of a target of that size in pixels:
// nothing drawn before it shows.
bool HidesTarget(const UiQuad& quad, int width, int height);

// Each appends the triangles of its input; nothing when it shows nothing.
void AppendUiQuad(const UiQuad& quad, ImmediateGeometry& out);
void AppendLineStrip(const LineStrip& line, const CameraFrame& camera, ImmediateGeometry& out);
// order is scratch space; particles are sorted back to front when sortByDepth is set.
void AppendParticles(std::span<const BillboardParticle> particles, const CameraFrame& camera,
                     bool sortByDepth, std::vector<std::uint32_t>& order, ImmediateGeometry& out);

}  // namespace engine
