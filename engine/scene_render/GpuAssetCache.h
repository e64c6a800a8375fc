#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

class GraphicsDevice;
class Material;
class Mesh;
class Object;
class Texture;

// A material as the renderer takes it.
struct MaterialBinding {
    ShaderKind shader = ShaderKind::Lit;
    MaterialProperties properties;
    bool transparent = false;
};

// The GPU copies of content assets, made on first use. Entries are keyed by the asset and
// watch its life: an asset that died is dropped at the next BeginFrame, and a new asset
// at a freed address is never taken for the old one. Meshes and textures are uploaded
// again when their Version() changes; materials are read again in every frame they are
// used, because games change their properties freely (a fill factor tween).
//
// Pointers handed out stay valid until the next BeginFrame.
class GpuAssetCache {
  public:
    explicit GpuAssetCache(GraphicsDevice& device) : device(device) {}
    ~GpuAssetCache();
    GpuAssetCache(const GpuAssetCache&) = delete;
    GpuAssetCache& operator=(const GpuAssetCache&) = delete;

    // Drops the entries of dead assets; frame numbers tell which materials to read again.
    void BeginFrame(std::int64_t frame);

    // Nullptr when the asset cannot be uploaded (the error is logged once per version).
    const GpuMesh* MeshFor(const Mesh& mesh);
    std::shared_ptr<const GpuTexture> TextureFor(const Texture& texture);
    const MaterialBinding& MaterialFor(const Material& material);

    size_t MeshCount() const { return meshes.size(); }
    size_t TextureCount() const { return textures.size(); }
    size_t MaterialCount() const { return materials.size(); }
    // How many times meshes and textures were sent to the GPU (first uploads included).
    std::uint64_t MeshUploads() const { return meshUploads; }
    std::uint64_t TextureUploads() const { return textureUploads; }

    void Clear();

  private:
    struct MeshEntry {
        std::weak_ptr<const void> life;
        std::uint64_t version = 0;
        std::unique_ptr<GpuMesh> gpu;
    };
    struct TextureEntry {
        std::weak_ptr<const void> life;
        std::uint64_t version = 0;
        std::shared_ptr<GpuTexture> gpu;
    };
    struct MaterialEntry {
        std::weak_ptr<const void> life;
        std::int64_t frame = -1;
        bool read = false;
        MaterialBinding binding;
    };

    GraphicsDevice& device;
    std::int64_t frame = 0;
    std::unordered_map<const void*, std::unique_ptr<MeshEntry>> meshes;
    std::unordered_map<const void*, std::unique_ptr<TextureEntry>> textures;
    std::unordered_map<const void*, std::unique_ptr<MaterialEntry>> materials;
    std::set<std::string, std::less<>> warnedShaders;
    std::uint64_t meshUploads = 0;
    std::uint64_t textureUploads = 0;
};

}  // namespace engine
