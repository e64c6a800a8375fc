#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetFile.h"
#include "engine/assets/Mesh.h"

namespace engine {

// A mesh file holds flat number arrays (README.md): "positions" (x, y, z per vertex),
// optional "normals" (x, y, z), "colors" (r, g, b, a) and "uvs" (u, v), and "subMeshes",
// one triangle index list each. Bounds are recalculated. Nullptr after logging.
std::shared_ptr<Mesh> LoadMeshFile(const AssetFile& file);
std::shared_ptr<Mesh> MeshFromJson(const Json& json, const AssetFile& file);

OrderedJson MeshToJson(const Mesh& mesh);
bool SaveMesh(const Mesh& mesh, const std::filesystem::path& file);

}  // namespace engine
