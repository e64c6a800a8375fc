/*
 * Hands the component types of the windows and the coins over to the registry the caller passes
 * in, and keeps no state of its own. Register is a template instantiated with each type, so a type
 * added to the list needs its full header included here too.
 */
#include "game/ui/windows/WindowComponents.h"

#include "game/ui/coins/CoinAnimation.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseReviveWindow.h"
#include "game/ui/windows/ClaimButton.h"
#include "game/ui/windows/QuitWindow.h"
#include "game/ui/windows/RateUsWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace game {

void RegisterWindowComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowManager>();
    registry.Register<CoinController>();
    registry.Register<CoinAnimation>();
    registry.Register<CoinBar>();
    registry.Register<ClaimButton>();
    registry.Register<BaseWinWindow>();
    registry.Register<BaseLoseWindow>();
    registry.Register<BaseBonusBaseEndWindow>();
    registry.Register<BaseReviveWindow>();
    registry.Register<RateUsWindow>();
    registry.Register<QuitWindow>();
}

}  // namespace game
