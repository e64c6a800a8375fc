/*
 * Keeps GPU-side copies of meshes, textures and materials, looked up by asset address and checked
 * against the asset's life token. A request finds or creates the entry, compares its version or
 * frame number, and rebuilds the copy just when that is out of date. Reading a material also
 * requests its textures, so one material lookup can trigger several uploads. BeginFrame must run
 * before a frame's requests: it sets the number that makes materials stale and removes entries
 * whose assets have died.
 */
#include "engine/scene_render/GpuAssetCache.h"

#include <utility>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/scene_render/AssetConversion.h"

namespace engine {

namespace {

// Compares control blocks rather than addresses, which works even after both have expired. The
// stored weak_ptr keeps its control block allocated, so a new object cannot be mistaken for the
// old one.
bool SameLife(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The entry for the object, made fresh when missing or left by an object that died at
// the same address.
template <class Entry>
Entry& EntryFor(std::unordered_map<const void*, std::unique_ptr<Entry>>& map,
                const Object& object) {
    // Indexing inserts a null slot for an address not seen before, which the test below then
    // fills.
    auto& slot = map[&object];
    const std::weak_ptr<const void> life = object.LifeToken();
    if (!slot || !SameLife(slot->life, life)) {
        slot = std::make_unique<Entry>();
        slot->life = life;
    }
    return *slot;
}

template <class Map>
void DropDead(Map& map) {
    std::erase_if(map, [](const auto& item) { return item.second->life.expired(); });
}

std::string AssetName(const Asset& asset) {
    return asset.ResourcePath().empty() ? std::string("(made at run time)") : asset.ResourcePath();
}

}  // namespace

GpuAssetCache::~GpuAssetCache() = default;

void GpuAssetCache::BeginFrame(std::int64_t frameNumber) {
    frame = frameNumber;
    DropDead(meshes);
    DropDead(textures);
    DropDead(materials);
}

// The upload counters and the shader names already warned about are kept.
void GpuAssetCache::Clear() {
    meshes.clear();
    textures.clear();
    materials.clear();
}

const GpuMesh* GpuAssetCache::MeshFor(const Mesh& mesh) {
    MeshEntry& entry = EntryFor(meshes, mesh);
    // A new entry holds version 0, so the first upload relies on the asset's version being
    // nonzero.
    if (entry.version != mesh.Version()) {
        // Recorded before the attempt, so a failed upload is not retried or logged again until the
        // version changes.
        entry.version = mesh.Version();
        ++meshUploads;
        const MeshData data = ToMeshData(mesh);
        // An update in place keeps the existing GpuMesh; when it returns false a new one replaces
        // it.
        if (entry.gpu && entry.gpu->Update(data)) {
            return entry.gpu.get();
        }
        entry.gpu = GpuMesh::Create(device, data);
        if (!entry.gpu) {
            Log::Error("Mesh " + AssetName(mesh) + " cannot be drawn");
        }
    }
    return entry.gpu.get();
}

std::shared_ptr<const GpuTexture> GpuAssetCache::TextureFor(const Texture& texture) {
    TextureEntry& entry = EntryFor(textures, texture);
    if (entry.version != texture.Version()) {
        entry.version = texture.Version();
        ++textureUploads;
        // Dropped first, so a failed restore leaves null rather than the old picture. Material
        // bindings that share the old texture keep it alive until they are read again.
        entry.gpu = nullptr;
        if (texture.RestorePixels()) {
            entry.gpu =
                GpuTexture::FromPixels(device, texture.width, texture.height, texture.pixels);
        }
        if (!entry.gpu) {
            Log::Error("Texture " + AssetName(texture) + " cannot be drawn");
        } else {
            // The GPU holds them now; a file's texture can decode them again if needed.
            texture.ReleasePixels();
        }
    }
    return entry.gpu;
}

const MaterialBinding& GpuAssetCache::MaterialFor(const Material& material) {
    MaterialEntry& entry = EntryFor(materials, material);
    // The read flag marks a fresh entry as unread whatever the frame number is.
    if (entry.read && entry.frame == frame) {
        return entry.binding;
    }
    entry.read = true;
    entry.frame = frame;
    MaterialBinding& binding = entry.binding;
    const std::optional<ShaderKind> kind = ShaderKindFromName(material.shader);
    // Inserting succeeds once per name, so many materials with the same unknown shader give one
    // warning.
    if (!kind && warnedShaders.insert(material.shader).second) {
        Log::Warning("Material " + AssetName(material) + ": unknown shader '" + material.shader +
                     "', drawn with Lit");
    }
    binding.shader = kind.value_or(ShaderKind::Lit);
    binding.transparent = material.transparent;
    // Starts from empty so that a property removed from the material does not linger from the last
    // read.
    binding.properties = MaterialProperties();
    for (const auto& [name, value] : material.floats) {
        binding.properties.SetFloat(name, value);
    }
    for (const auto& [name, value] : material.colors) {
        binding.properties.SetColor(name, value);
    }
    for (const auto& [name, texture] : material.textures) {
        if (texture) {
            binding.properties.SetTexture(name, TextureFor(*texture));
        }
    }
    return binding;
}

}  // namespace engine
