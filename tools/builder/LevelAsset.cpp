/*
 * Makes two assets: a prefab whose root object carries a tuned game::Level, and a tuned settings
 * object. Each is tuned first and given its resource path afterwards.
 */
#include "tools/builder/LevelAsset.h"

#include <string>

#include "game/board/Level.h"
#include "tools/builder/AssetPaths.h"
#include "tools/builder/Tuning.h"

namespace content::builder {

std::shared_ptr<engine::Prefab> MakeLevelPrefab(const std::shared_ptr<engine::Prefab>& winEffect) {
    auto root = std::make_unique<engine::SceneObject>("Level");
    // Tuning goes through root, so it must come before the move below leaves root null.
    TuneLevel(*root->AddComponent<game::Level>(), winEffect);
    auto prefab = std::make_shared<engine::Prefab>(std::move(root));
    prefab->SetResourcePath(std::string(LEVEL_PATH));
    return prefab;
}

std::shared_ptr<game::ObjectPartSettings> MakeObjectPartSettings() {
    auto settings = std::make_shared<game::ObjectPartSettings>();
    TuneObjectPartSettings(*settings);
    settings->SetResourcePath(std::string(OBJECT_PART_SETTINGS_PATH));
    return settings;
}

}  // namespace content::builder
