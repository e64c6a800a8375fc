/*
 * Builds coin and coin-bar assets, and a window manager that uses the bar, for tests with flying
 * coins. Each asset is assembled as a detached object and then moved into a Prefab, so it never
 * enters the scene itself. The caller supplies the canvas and the coin controller. The durations
 * are short so that few frames have to be stepped.
 */
#pragma once

#include <memory>

#include "UiTestFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/UiText.h"
#include "game/ui/coins/CoinAnimation.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/windows/WindowManager.h"

namespace game::test {

// One flying coin with a small hop.
inline std::shared_ptr<engine::Prefab> CoinPrefab() {
    auto root = std::make_unique<engine::SceneObject>("Coin");
    auto coin = root->AddComponent<CoinAnimation>();
    coin->minOffset = {-10, 5};
    coin->maxOffset = {10, 20};
    coin->scaleAnimationInfo = Timing(0.1f);
    return std::make_shared<engine::Prefab>(std::move(root));
}

inline std::shared_ptr<engine::Prefab> CoinBarPrefab() {
    auto root = std::make_unique<engine::SceneObject>("CoinBar");
    auto rect = root->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    // Centred at x = 700 and 200 wide, the bar spans 600 to 800 and starts to the right of the
    // fixture's 540-wide screen.
    rect->SetAnchoredPosition({700, 900});
    rect->SetSizeDelta({200, 60});
    auto text = root->AddComponent<engine::UiText>();
    auto imageObject = std::make_unique<engine::SceneObject>("CoinImage");
    auto image = imageObject->AddComponent<engine::UiImage>();
    // The child's ownership moves to the root here; the `image` handle taken before still refers
    // to the same component.
    root->AdoptDetachedChild(std::move(imageObject));
    auto bar = root->AddComponent<CoinBar>();
    bar->coinText = text;
    bar->coinImage = image;
    bar->rectTransform = rect;
    bar->xOffset = 250;
    // At 60 frames per second this is 24 frames to show and 3 for each bounce.
    bar->showAnimationInfo = Timing(0.4f);
    bar->bounceAnimationInfo = Timing(0.05f);
    bar->bounceHideAnimationInfo = Timing(0.05f);
    return std::make_shared<engine::Prefab>(std::move(root));
}

// A window manager that shows CoinBarPrefab on the canvas and flies coins with the
// controller; filled while inactive, then woken, as a scene asset is.
inline engine::Handle<WindowManager> CoinWindowManager(
    engine::Handle<engine::SceneObject> canvasObject, engine::Handle<CoinController> controller) {
    auto managerObject = engine::SceneObject::Create("WindowManager");
    managerObject->SetActive(false);
    auto manager = managerObject->AddComponent<WindowManager>();
    manager->coinBarPrefab = CoinBarPrefab();
    manager->coinBarTransform = canvasObject;
    manager->coinController = controller;
    managerObject->SetActive(true);
    return manager;
}

}  // namespace game::test
