#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/Mesh.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/MeshData.h"

namespace engine {

// The mesh as the GPU takes it: the sub-mesh index lists one after another, each a range.
MeshData ToMeshData(const Mesh& mesh);

// The built-in shader of a material's shader name ("Lit", "Part", "Unlit"); nullopt for a
// name the renderer does not know.
std::optional<ShaderKind> ShaderKindFromName(std::string_view name);

}  // namespace engine
