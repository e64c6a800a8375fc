#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/AssetFile.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A scene file is {"roots": [<object>, ...]} (README.md): the same objects as prefabs,
// with one id space across all roots.
using SceneRoots = std::vector<std::unique_ptr<SceneObject>>;

// The root objects, built outside any scene. Nullopt after logging every error.
std::optional<SceneRoots> ReadSceneFile(
    const AssetFile& file, const ComponentRegistry& registry = ComponentRegistry::Default());
// The scene file at a resource path (plus SCENE_EXTENSION) under the content root.
std::optional<SceneRoots> ReadScene(std::string_view resourcePath);

// Writes the objects as a scene file. False (and no file touched) with a logged error.
bool SaveScene(const std::vector<const SceneObject*>& roots, const std::filesystem::path& file);

}  // namespace engine
