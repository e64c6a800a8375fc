#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/graphics/MeshBounds.h"

namespace engine {

// Draws the mesh of the object's MeshFilter, sub-mesh i with material i. Data only: the
// drawing system reads it. Whether it draws is the component's enabled flag.
//
// Materials are shared assets until this renderer asks for its own: Materials() replaces
// every shared entry by a copy owned by this renderer (once; later calls return the same
// copies), so changing them changes no other renderer. SetMaterials takes the given
// materials as this renderer's own; SetSharedMaterials takes them as shared.
class MeshRenderer : public Component {
    PW_COMPONENT(MeshRenderer)
  public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    std::vector<std::shared_ptr<Material>> Materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    // The first material (made the renderer's own, as with Materials()); nullptr when the
    // list is empty.
    std::shared_ptr<Material> GetMaterial();
    std::shared_ptr<Material> SharedMaterial() const;

    // World-space box around the mesh of the object's MeshFilter; a point at the object's
    // position when there is no mesh.
    Bounds WorldBounds() const;

    void Visit(FieldVisitor& v) override;

  private:
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<bool> owned;  // parallel to materials: copies that belong to this renderer
    mutable MeshBoundsCache boundsCache;
};

}  // namespace engine
