#include "game/common/Prefabs.h"

#include <utility>

namespace game {

namespace {

PrefabAuthoringHooks& InstalledHooks() {
    static PrefabAuthoringHooks hooks;
    return hooks;
}

}  // namespace

std::optional<std::string> Prefabs::PathByGameObject(const engine::SceneObject& object) {
    // A copy: the hook may install other hooks while it runs.
    const auto hook = InstalledHooks().pathByGameObject;
    return hook ? hook(object) : std::nullopt;
}

void Prefabs::SavePrefab(const engine::SceneObject& obj) {
    const auto hook = InstalledHooks().savePrefab;
    if (hook) {
        hook(obj);
    }
}

PrefabAuthoringHooks Prefabs::SetAuthoringHooks(PrefabAuthoringHooks hooks) {
    return std::exchange(InstalledHooks(), std::move(hooks));
}

}  // namespace game
