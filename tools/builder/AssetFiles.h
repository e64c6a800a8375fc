#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/SceneObject.h"

namespace content::builder {

// The tool's side of the authoring hooks: which content asset a scene object comes from, and
// saving that asset again. Only prefabs loaded through Resources are known.

// "Assets/Resources/Chunks/a/apple.prefab.json" for an object of the prefab loaded from
// "Chunks/a/apple"; none for anything else.
std::optional<std::string> AssetFilePathOf(const engine::SceneObject& object);
// Writes the prefab that object belongs to back to its file below the content root. False
// (with a logged error) when the object comes from no loaded prefab or the write fails.
bool SavePrefabOf(const engine::SceneObject& object);

}  // namespace content::builder
