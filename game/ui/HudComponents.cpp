/*
 * Enters thirteen component types of the heads-up display into the registry passed in and keeps
 * nothing itself. Three of them, HapticSettingsButton, HapticButton and GDPRSettingsButton, come
 * from one header, so there are fewer includes than Register lines. A type added to this group
 * needs its header and a line here.
 */
#include "game/ui/HudComponents.h"

#include "game/ui/buttons/AdsIcon.h"
#include "game/ui/buttons/ChangeImageButtonComponent.h"
#include "game/ui/buttons/HapticSettingsButton.h"
#include "game/ui/debug/DebugKey.h"
#include "game/ui/debug/DebugWindow.h"
#include "game/ui/hud/ProgressBar.h"
#include "game/ui/hud/ProgressBarRound.h"
#include "game/ui/menu/BaseGameWindow.h"
#include "game/ui/menu/BaseMenuWindow.h"
#include "game/ui/menu/SkipButton.h"
#include "game/ui/menu/Transition.h"

namespace game {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<ProgressBar>();
    registry.Register<ProgressBarRound>();
    registry.Register<BaseGameWindow>();
    registry.Register<BaseMenuWindow>();
    registry.Register<SkipButton>();
    registry.Register<Transition>();
    registry.Register<DebugWindow>();
    registry.Register<DebugKey>();
    registry.Register<ChangeImageButtonComponent>();
    registry.Register<HapticSettingsButton>();
    registry.Register<HapticButton>();
    registry.Register<GDPRSettingsButton>();
    registry.Register<AdsIcon>();
}

}  // namespace game
