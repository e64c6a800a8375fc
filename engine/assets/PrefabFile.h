#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/AssetFile.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefab.h"

namespace engine {

// A prefab file is {"root": <object>} (README.md). Nullptr after logging every error with
// the file and the JSON pointer of the field; nothing half-built is kept.
std::shared_ptr<Prefab> LoadPrefabFile(
    const AssetFile& file, const ComponentRegistry& registry = ComponentRegistry::Default());

// Writes root and its subtree as a prefab file that loads back into the same tree. False
// (and no file touched) with a logged error naming each field that cannot be written.
bool SavePrefab(const SceneObject& root, const std::filesystem::path& file);

}  // namespace engine
