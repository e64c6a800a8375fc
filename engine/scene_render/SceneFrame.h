#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

class Camera;
class GpuAssetCache;
class LineRenderer;
class ParticleSystem;
class TrailRenderer;

// What the loaded scenes show in one frame, gathered in one walk over the live objects:
// the enabled cameras by depth, the first enabled light, and the mesh, line, trail and
// particle renderers with their layers. The pointers are good for the current frame.
// Also the scratch space reused for every camera's passes.
class SceneFrame {
  public:
    template <class T>
    struct OnLayer {
        const T* component = nullptr;
        int layer = 0;
    };
    struct MeshItem {
        DrawItem item;
        int layer = 0;
    };

    // Replaces the contents with those of the running engine's scenes; meshes and
    // materials are looked up (and uploaded) through assets.
    void Gather(GpuAssetCache& assets);

    static bool Sees(const Camera& camera, int layer);
    static CameraView ViewOf(const Camera& camera);

    std::vector<Camera*> cameras;
    LightSetup light;
    std::vector<MeshItem> meshes;
    std::vector<OnLayer<LineRenderer>> lines;
    std::vector<OnLayer<TrailRenderer>> trails;
    std::vector<OnLayer<ParticleSystem>> particles;

    // Per-camera scratch.
    std::vector<DrawItem> items;
    std::vector<Vector3> points;
    std::vector<Vector3> linePoints;
    std::vector<LineStrip> strips;
    std::vector<BillboardParticle> billboards;
};

}  // namespace engine
