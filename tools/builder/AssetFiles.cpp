/*
 * Traces a scene object back to the loaded prefab it belongs to, names that asset's file and
 * writes the asset back to disk. Both operations start from the same lookup, and PrefabHooksScope
 * lends them to the game's Prefabs while it lives, tallying each save.
 */
#include "tools/builder/AssetFiles.h"

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/levels/Generator.h"

namespace content::builder {

std::shared_ptr<engine::Prefab> LoadedPrefabOf(const engine::SceneObject& object) {
    const engine::SceneObject* root = &object;
    while (root->ParentPtr()) {
        root = root->ParentPtr();
    }
    // Roots are compared by address, so an object under a copy of the prefab finds nothing.
    for (auto& prefab : engine::Resources::FindLoaded<engine::Prefab>()) {
        if (&prefab->Root() == root && !prefab->ResourcePath().empty()) {
            return prefab;
        }
    }
    return nullptr;
}

std::optional<std::string> AssetFilePathOf(const engine::SceneObject& object) {
    auto prefab = LoadedPrefabOf(object);
    if (!prefab) {
        return std::nullopt;
    }
    return std::string(game::Generator::CHUNCKS_PREPATH) + prefab->ResourcePath() +
           engine::PREFAB_EXTENSION;
}

bool SavePrefabOf(const engine::SceneObject& object) {
    auto prefab = LoadedPrefabOf(object);
    if (!prefab) {
        engine::Log::Error("'" + object.Name() + "' comes from no loaded prefab; nothing saved");
        return false;
    }
    std::string error;
    const auto file =
        engine::Resources::FilePath(prefab->ResourcePath(), engine::PREFAB_EXTENSION, error);
    // An empty path means that no file could be named, and the reason is in error.
    if (file.empty()) {
        engine::Log::Error(error);
        return false;
    }
    return engine::SavePrefab(prefab->Root(), file);
}

PrefabHooksScope::PrefabHooksScope() {
    game::PrefabAuthoringHooks hooks;
    hooks.pathByGameObject = AssetFilePathOf;
    // The hook returns nothing, so failures are counted here for the scope's owner. It writes
    // through this, which ties it to the scope's address and lifetime.
    hooks.savePrefab = [this](const engine::SceneObject& object) {
        ++saves;
        if (!SavePrefabOf(object)) {
            ++failedSaves;
        }
    };
    previous = game::Prefabs::SetAuthoringHooks(std::move(hooks));
}

PrefabHooksScope::~PrefabHooksScope() {
    game::Prefabs::SetAuthoringHooks(std::move(previous));
}

}  // namespace content::builder
