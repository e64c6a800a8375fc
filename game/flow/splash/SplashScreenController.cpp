/*
 * On Awake, loads the splash prefab, checks that it can do its job and puts an instance under this
 * object; either failed check throws a ContentError naming the asset file.
 */
#include "game/flow/splash/SplashScreenController.h"

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "game/flow/splash/SplashScreen.h"

namespace game {

void SplashScreenController::Awake() {
    auto prefab = engine::Resources::Load<engine::Prefab>(SPLASH_SCREEN_PATH);
    // The splash screen loads the main scene: without it the game never starts.
    const std::string file = std::string(SPLASH_SCREEN_PATH) + engine::PREFAB_EXTENSION;
    if (!prefab) {
        throw engine::ContentError(file + ": the splash screen does not load (see above)");
    }
    if (!prefab->Root().GetComponentInChildren<SplashScreen>(true)) {
        throw engine::ContentError(file + ": carries no SplashScreen");
    }
    // Reached once both checks have passed, so a broken prefab is never instantiated.
    engine::Instantiate(prefab->Root(), GameObject());
}

}  // namespace game
