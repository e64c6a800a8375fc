#pragma once

#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"

namespace engine {

// The mesh an object shows (drawn by its MeshRenderer). The mesh is shared: filters of
// objects instantiated from one prefab all point at the same mesh.
class MeshFilter : public Component {
    PW_COMPONENT(MeshFilter)
  public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

    void Visit(FieldVisitor& v) override { v.Field("mesh", mesh); }

  private:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
