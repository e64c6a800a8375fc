#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

// The axis-aligned box that holds a box after a transform (all eight corners).
Bounds TransformBounds(const Bounds& local, const Matrix4& matrix);

// The bounds of a mesh's positions, computed again only when the mesh or its version
// changes. Does not rely on the mesh's own bounds having been recalculated.
class MeshBoundsCache {
  public:
    const Bounds& Get(const Mesh& mesh);

  private:
    const Mesh* mesh = nullptr;
    std::weak_ptr<const void> life;  // a freed mesh's address may come back
    std::uint64_t version = 0;
    Bounds bounds;
};

}  // namespace engine
