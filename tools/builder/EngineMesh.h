#pragma once

#include <memory>
#include <string>

#include "engine/assets/Mesh.h"
#include "tools/content/MeshData.h"

namespace content::builder {

// The voxel mesh as an engine mesh asset of one sub-mesh, known by resourcePath.
std::shared_ptr<engine::Mesh> ToEngineMesh(const MeshData& data, std::string resourcePath);

}  // namespace content::builder
