/*
 * Keeps a list of materials and, beside it, a mark for each slot saying whether this renderer may
 * change that material freely. Asking for a slot's own material copies it the first time and sets
 * the mark, so later calls copy nothing.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshFilter.h"

namespace engine {

void MeshRenderer::Visit(FieldVisitor& v) {
    v.Field("materials", materials);
    if (v.IsReading()) {
        // The marks are not stored as a field, so whatever was just read counts as shared.
        owned.assign(materials.size(), false);
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials = std::move(list);
    owned.assign(materials.size(), false);
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials = std::move(list);
    owned.assign(materials.size(), true);
}

std::vector<std::shared_ptr<Material>> MeshRenderer::Materials() {
    // Existing marks stay, and any slot without one counts as shared, so owned[i] is in range
    // below.
    owned.resize(materials.size(), false);
    for (size_t i = 0; i < materials.size(); ++i) {
        if (!owned[i] && materials[i]) {
            materials[i] = materials[i]->Copy();
        }
        owned[i] = true;
    }
    return materials;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (materials.empty()) {
        return nullptr;
    }
    owned.resize(materials.size(), false);
    if (!owned[0] && materials[0]) {
        materials[0] = materials[0]->Copy();
    }
    owned[0] = true;
    return materials[0];
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial() const {
    return materials.empty() ? nullptr : materials.front();
}

Bounds MeshRenderer::WorldBounds() const {
    auto filter = GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) {
        // Extents of zero make the box a point.
        return {Owner().Position(), Vector3(0.0f)};
    }
    return TransformBounds(boundsCache.Get(*filter->SharedMesh()), Owner().LocalToWorldMatrix());
}

}  // namespace engine
