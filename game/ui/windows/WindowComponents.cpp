#include "game/ui/windows/WindowComponents.h"

#include "game/ui/coins/CoinAnimation.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/windows/WindowManager.h"

namespace game {

void RegisterWindowComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowManager>();
    registry.Register<CoinController>();
    registry.Register<CoinAnimation>();
    registry.Register<CoinBar>();
}

}  // namespace game
