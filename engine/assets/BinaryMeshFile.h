#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/AssetFile.h"
#include "engine/assets/Mesh.h"

namespace engine {

// The binary mesh file (.mesh) the content tool writes; the game reads it without a document
// tree. Little-endian throughout:
//
//   char[4] "PWMB", u16 version (1), u16 attributes (1 normals, 2 colours, 4 uvs),
//   u32 vertex count, u32 sub-mesh count, u32 index count per sub-mesh,
//   then f32 positions (x, y, z), normals (x, y, z), colours (r, g, b, a), uvs (u, v),
//   then the u32 indices of each sub-mesh in turn.
//
// The counts must account for the file's size exactly; a truncated or oversized file, a
// foreign version, a non-finite number or an index beyond the vertices is an error naming
// the file. Bounds are recalculated.
inline constexpr std::uint16_t BINARY_MESH_VERSION = 1;

std::shared_ptr<Mesh> LoadBinaryMeshFile(const AssetFile& file);
std::shared_ptr<Mesh> MeshFromBytes(std::span<const std::uint8_t> bytes, const AssetFile& file);

// Empty when the mesh cannot be written (mismatched attribute counts, too many vertices).
std::vector<std::uint8_t> MeshToBytes(const Mesh& mesh);
// Through a temporary file renamed into place. False with a logged error.
bool SaveBinaryMesh(const Mesh& mesh, const std::filesystem::path& file);

}  // namespace engine
