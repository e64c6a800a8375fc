#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

// What the content tool plugs into Prefabs. An empty hook keeps the game's behaviour.
struct PrefabAuthoringHooks {
    std::function<std::optional<std::string>(const engine::SceneObject&)> pathByGameObject;
    std::function<void(const engine::SceneObject&)> savePrefab;
};

// Maps a content asset's scene object to its asset file and saves an edited asset. Only the
// content tool can answer either, so in the game the lookup yields none and saving does
// nothing until the tool installs its hooks.
class Prefabs {
  public:
    Prefabs() = delete;

    // The asset-file path of the content asset the object comes from
    // ("Assets/Resources/Chunks/a/apple.prefab.json"); none without such an asset.
    static std::optional<std::string> PathByGameObject(const engine::SceneObject& object);
    // Stores the edited content asset of obj.
    static void SavePrefab(const engine::SceneObject& obj);

    // Installs the tool's hooks; returns the ones they replace, so that a tool can put them
    // back.
    static PrefabAuthoringHooks SetAuthoringHooks(PrefabAuthoringHooks hooks);
};

}  // namespace game
