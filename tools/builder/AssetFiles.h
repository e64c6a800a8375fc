#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/SceneObject.h"
#include "game/common/Prefabs.h"

namespace content::builder {

// The tool's side of the authoring hooks: which content asset a scene object comes from, and
// saving that asset again. Only prefabs loaded through Resources are known.

// "Assets/Resources/Chunks/a/apple.prefab.json" for an object of the prefab loaded from
// "Chunks/a/apple"; none for anything else.
std::optional<std::string> AssetFilePathOf(const engine::SceneObject& object);
// Writes the prefab that object belongs to back to its file below the content root. False
// (with a logged error) when the object comes from no loaded prefab or the write fails.
bool SavePrefabOf(const engine::SceneObject& object);
// The loaded prefab (with a resource path) whose tree holds object; nullptr for anything else.
std::shared_ptr<engine::Prefab> LoadedPrefabOf(const engine::SceneObject& object);

// Gives the game's Prefabs AssetFilePathOf and SavePrefabOf as its hooks while the scope
// lives, and puts back the hooks it replaced afterwards. It counts the saves the game asks
// for, and those that failed.
class PrefabHooksScope {
  public:
    PrefabHooksScope();
    ~PrefabHooksScope();
    PrefabHooksScope(const PrefabHooksScope&) = delete;
    PrefabHooksScope& operator=(const PrefabHooksScope&) = delete;

    int Saves() const { return saves; }
    int FailedSaves() const { return failedSaves; }

  private:
    game::PrefabAuthoringHooks previous;
    int saves = 0;
    int failedSaves = 0;
};

}  // namespace content::builder
