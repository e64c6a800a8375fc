#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ContextRef.h"
#include "engine/render/MeshData.h"

namespace engine {

class GraphicsDevice;

// A triangle mesh on the GPU (interleaved position, normal, colour, uv; 32-bit indices).
class GpuMesh {
  public:
    // Nullptr with a logged error when ValidateMeshData rejects the data.
    static std::unique_ptr<GpuMesh> Create(GraphicsDevice& device, const MeshData& data);

    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Replaces the whole mesh; on invalid data keeps the old one and logs the error.
    bool Update(const MeshData& data);

    int SubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    // Index range of sub-mesh i (0 <= i < SubMeshCount()).
    const SubMesh& GetSubMesh(int i) const { return subMeshes.at(static_cast<std::size_t>(i)); }
    const Bounds& LocalBounds() const { return bounds; }
    std::size_t VertexCount() const { return vertexCount; }

    // Internal: the GL vertex array.
    std::uint32_t VertexArrayId() const { return vertexArray; }

  private:
    explicit GpuMesh(ContextRef context);
    bool Upload(const MeshData& data);

    ContextRef context;
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::vector<SubMesh> subMeshes;
    Bounds bounds;
    std::size_t vertexCount = 0;
};

}  // namespace engine
