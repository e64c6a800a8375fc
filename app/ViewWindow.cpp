/*
 * Opens a single window asset for a still picture, without the game's usual flow around it.
 * PrepareViewScene sets up the level manager first; ShowWindowForView then starts whichever of the
 * known parts the copy contains and shows the window with made-up info.
 */
#include "app/ViewWindow.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/levels/Generator.h"
#include "game/levels/LevelManager.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/menu/SkipButton.h"
#include "game/ui/menu/Transition.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowInfos.h"

namespace app {

void PrepareViewScene() {
    auto manager = engine::SceneObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    manager->generator = engine::Resources::Load<game::Generator>("Generator");
    // Disabled at once, before a frame can run it: it is here to hold the catalogue, not to build
    // a level.
    manager->SetEnabled(false);
}

void ShowWindowForView(engine::SceneObject& copy) {
    // The bars are authored where the window manager keeps them hidden.
    if (auto bar = copy.GetComponentInChildren<game::CoinBar>(true)) {
        bar->Show();
    }
    if (auto bar = copy.GetComponentInChildren<game::ProgressBar>(true)) {
        bar->Show();
    }
    if (auto skip = copy.GetComponentInChildren<game::SkipButton>(true)) {
        skip->Show();
    }
    if (auto transition = copy.GetComponentInChildren<game::Transition>(true)) {
        transition->Play();
    }
    auto window = copy.GetComponentInChildren<game::BaseWindow>(true);
    // An asset may hold a bar or a button but no window; what was started above still plays.
    if (!window) {
        return;
    }
    std::shared_ptr<game::BaseWindowInfo> info;
    switch (window->WindowType()) {
        case game::WindowType::WinScreen:
        case game::WindowType::LoseScreen:
        case game::WindowType::BonusScreen:
            info = std::make_shared<game::EndLevelInfo>();
            break;
        case game::WindowType::ReviveScreen: {
            // Kept under its own type until percent is set, since the shared base pointer does not
            // offer that field.
            auto revive = std::make_shared<game::ReviveWindowInfo>();
            revive->percent = 0.45f;
            info = revive;
            break;
        }
        default:
            info = std::make_shared<game::BaseWindowInfo>();
    }
    window->Show(info);
}

}  // namespace app
