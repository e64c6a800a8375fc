#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// Triangle mesh data. Vertex attributes are parallel arrays (normals, colours and uvs
// are either empty or as long as positions); each sub-mesh is a triangle index list and
// is drawn with the material of the same index.
class Mesh : public Asset {
  public:
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<std::vector<std::uint32_t>> subMeshes;

    const Bounds& GetBounds() const { return bounds; }
    void RecalculateBounds();
    size_t VertexCount() const { return positions.size(); }
    size_t SubMeshCount() const { return subMeshes.size(); }

    // Bumped whenever the data changes, so the renderer knows to upload it again.
    std::uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

  private:
    Bounds bounds;
    std::uint64_t version = 1;
};

}  // namespace engine
