#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetFile.h"
#include "engine/assets/Material.h"

namespace engine {

// A material file (README.md): {"shader": "Lit", "transparent": false, "floats": {...},
// "colors": {"_Color": [r, g, b, a]}, "textures": {"_MainTex": "<resource path>"}}.
// Nullptr after logging.
std::shared_ptr<Material> LoadMaterialFile(const AssetFile& file);

// Textures must have resource paths. False (and no file touched) with a logged error.
bool SaveMaterial(const Material& material, const std::filesystem::path& file);

}  // namespace engine
