#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "tools/builder/SharedAssets.h"
#include "tools/content/ChunkModel.h"

namespace content::builder {

// One prefab made from a source, with the meshes it refers to. Every asset carries its
// resource path, so the prefab writer can refer to it.
struct AssembledAsset {
    std::shared_ptr<engine::Prefab> prefab;
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    // False when the decoration component is not available, so the decoration was made
    // without it.
    bool complete = true;
};

// A puzzle chunk (a root with the Chunk component, its ground, the parts' parent with one
// object per part, the inactive whole object) or, for start and end scenery, a root with
// BaseChunk, its ground and the scenery object. Throws ContentError naming the source when
// it names a background or decoration that `shared` does not hold.
AssembledAsset AssembleChunk(const ChunkModel& model, const SharedAssets& shared);

// A background decoration: a root with the BackgroundObject component and its mesh.
AssembledAsset AssembleDecoration(const ChunkModel& model, const SharedAssets& shared);

}  // namespace content::builder
