/*
 * Flattens the live components of the running engine into per-frame lists, so that drawing a
 * camera means filtering lists by layer instead of walking the objects again. Gather empties the
 * lists, sorts the active components into them by type and asks the asset cache for GPU versions
 * of meshes and materials. Sees and ViewOf then tell, per camera, which layers it draws and from
 * where. The entries are raw pointers into components and the cache, so Gather has to run again
 * for each picture.
 */
#include "engine/scene_render/SceneFrame.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GpuMesh.h"
#include "engine/scene_render/GpuAssetCache.h"
#include "engine/scene_render/LineRenderer.h"

namespace engine {

namespace {

constexpr int LAYER_COUNT = 32;

// A value outside the three cases also ends as None, so an unknown flag clears nothing.
ClearFlags ToClearFlags(CameraClearFlags flags) {
    switch (flags) {
        case CameraClearFlags::SolidColor:
            return ClearFlags::ColorAndDepth;
        case CameraClearFlags::DepthOnly:
            return ClearFlags::Depth;
        case CameraClearFlags::Nothing:
            break;
    }
    return ClearFlags::None;
}

// Intensity is multiplied into the colour here, so a channel of 0.5 at intensity 2 is passed on as
// 1.0. The ambient colour is not scaled.
LightSetup SetupOf(const Light& light) {
    LightSetup setup;
    setup.direction = light.Direction();
    setup.color = {light.color.r * light.intensity, light.color.g * light.intensity,
                   light.color.b * light.intensity, 1.0f};
    setup.ambient = light.ambientColor;
    return setup;
}

// Adds one item per sub-mesh, all with the same world matrix and layer. With 3 sub-meshes and 2
// materials, sub-meshes 0, 1 and 2 take materials 0, 1 and 1.
void AddMesh(const MeshRenderer& renderer, GpuAssetCache& assets,
             std::vector<SceneFrame::MeshItem>& out) {
    const auto filter = renderer.GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh() || filter->SharedMesh()->SubMeshCount() == 0) {
        return;
    }
    const GpuMesh* gpu = assets.MeshFor(*filter->SharedMesh());
    if (!gpu) {
        return;
    }
    const SceneObject& owner = renderer.Owner();
    const Matrix4 model = owner.LocalToWorldMatrix();
    const auto& materials = renderer.SharedMaterials();
    for (int i = 0; i < gpu->SubMeshCount(); ++i) {
        SceneFrame::MeshItem entry;
        entry.layer = owner.Layer();
        entry.item.mesh = gpu;
        entry.item.subMesh = i;
        entry.item.model = model;
        // Fewer materials than sub-meshes: the last one draws the rest.
        const Material* material =
            materials.empty()
                ? nullptr
                : materials[std::min(static_cast<size_t>(i), materials.size() - 1)].get();
        // The item points into the cache's binding, which must stay in place until the cameras are
        // drawn. Without a material the defaults of DrawItem remain.
        if (material) {
            const MaterialBinding& binding = assets.MaterialFor(*material);
            entry.item.shader = binding.shader;
            entry.item.properties = &binding.properties;
            entry.item.transparent = binding.transparent;
        }
        out.push_back(entry);
    }
}

}  // namespace

// Bit n of the mask stands for layer n: a mask of 5 shows layers 0 and 2. The range check comes
// first because a shift by a negative or too large count is undefined; layers outside 0 to 31 are
// seen by every camera.
bool SceneFrame::Sees(const Camera& camera, int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        return true;
    }
    return ((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u) != 0;
}

CameraView SceneFrame::ViewOf(const Camera& camera) {
    CameraView view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.clearColor = camera.clearColor;
    view.clear = ToClearFlags(camera.clearFlags);
    view.viewport = camera.viewportRect;
    return view;
}

void SceneFrame::Gather(GpuAssetCache& assets) {
    cameras.clear();
    light = LightSetup();
    meshes.clear();
    lines.clear();
    trails.clear();
    particles.clear();
    if (!Engine::HasCurrent()) {
        return;
    }
    bool haveLight = false;
    for (const auto& handle : Engine::Current().FindObjectsOfType<Component>()) {
        Component* component = handle.Get();
        if (!component || !component->IsActiveAndEnabled()) {
            continue;
        }
        const int layer = component->Owner().Layer();
        if (auto* renderer = ComponentAs<const MeshRenderer>(component)) {
            AddMesh(*renderer, assets, meshes);
        } else if (auto* line = ComponentAs<const LineRenderer>(component)) {
            lines.push_back({line, layer});
        } else if (auto* emitter = ComponentAs<const ParticleSystem>(component)) {
            // An emitter with no live particles would otherwise cost an empty batch for each
            // camera that sees it.
            if (!emitter->Particles().empty()) {
                particles.push_back({emitter, layer});
            }
        } else if (auto* trail = ComponentAs<const TrailRenderer>(component)) {
            if (trail->Points().size() >= 2) {
                trails.push_back({trail, layer});
            }
        } else if (auto* camera = ComponentAs<Camera>(component)) {
            cameras.push_back(camera);
        } else if (auto* found = ComponentAs<const Light>(component)) {
            if (!haveLight) {
                light = SetupOf(*found);
                haveLight = true;
            }
        }
    }
    // The sort is stable, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

}  // namespace engine
