#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class MeshFilter;
}

namespace game {

// Merges the meshes of several mesh filters into one mesh in world space, keeping every
// source sub-mesh as a sub-mesh of its own. As a component it merges its editor-set filters
// into a child object.
class MeshCombiner : public engine::Component {
    PW_COMPONENT(MeshCombiner)
  public:
    // One sub-mesh per source sub-mesh, in filter order; materials receives the materials of
    // the filters' renderers in the same order (replacing what it held). The sources are
    // destroyed (at the end of the frame) when isNeedDestroy, else deactivated. A filter
    // that is gone or has no mesh throws engine::MissingObjectError.
    static std::shared_ptr<engine::Mesh> CombineMeshes(
        const std::vector<engine::Handle<engine::MeshFilter>>& meshFilters, bool isNeedDestroy,
        std::vector<std::shared_ptr<engine::Material>>& materials);

    // Merges meshFilters into resultMeshFilter (a child "ResultMeshFilter", made on first
    // use) and deactivates the sources. The result lines up with them only while this
    // object stands at the world origin without rotation or scale.
    void Combine();

    void Visit(engine::FieldVisitor& v) override;

    std::vector<engine::Handle<engine::MeshFilter>> meshFilters;
    engine::Handle<engine::MeshFilter> resultMeshFilter;
    std::string meshName = "ChunkPlane";
    int counter = 0;
};

}  // namespace game
