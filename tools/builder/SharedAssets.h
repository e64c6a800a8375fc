#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"

namespace content::builder {

// Assets every chunk shares: the materials (colours come from the meshes' vertex colours, so
// a handful serve every object), the background pictures and the decoration templates.
struct SharedAssets {
    std::shared_ptr<engine::Material> partMaterial;
    std::shared_ptr<engine::Material> objectMaterial;
    std::shared_ptr<engine::Material> groundMaterial;
    std::shared_ptr<engine::Material> decorationMaterial;
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> backgrounds;
    std::map<std::string, std::shared_ptr<engine::Prefab>, std::less<>> decorations;
};

// The four materials, each with its resource path. The part material uses the part shader
// with "_Factor" 1 (its own colours) and the unfilled colour of fixed-control mode.
SharedAssets MakeSharedMaterials();
// A sprite (and its texture) known by the background's resource path, for references.
std::shared_ptr<engine::Sprite> BackgroundSpriteReference(const std::string& name);

}  // namespace content::builder
