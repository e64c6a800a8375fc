/*
 * Loads the splash prefab in Awake and instantiates it with this object as parent; when the asset
 * is missing, it logs an error and creates nothing.
 */
#include "game/flow/splash/SplashScreenController.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "game/common/CustomDebug.h"

namespace game {

void SplashScreenController::Awake() {
    auto prefab = engine::Resources::Load<engine::Prefab>(SPLASH_SCREEN_PATH);
    if (!prefab) {
        CustomDebug::LogError("the splash screen asset is missing");
        return;
    }
    engine::Instantiate(prefab->Root(), GameObject());
}

}  // namespace game
