/*
 * Puts one click handler on each of three kinds of button: Awake finds the Button on the
 * component's own object, and OnDestroy takes the handler off.
 */
#include "game/ui/buttons/HapticSettingsButton.h"

#include "engine/core/SceneObject.h"

#include "game/flow/haptics/HapticsManager.h"
#include "game/flow/services/TavKitController.h"

namespace game {

void HapticSettingsButton::Awake() {
    changeImageButtonComponent = GetComponent<ChangeImageButtonComponent>();
    if (changeImageButtonComponent) {
        // Only the starting face is set here; later clicks swap it in ChangeImageButtonComponent's
        // own handler, while the one below flips the stored setting.
        changeImageButtonComponent->ChangeImage(HapticsManager::IsHapticEnable());
    }
    click.Set(GetComponent<engine::Button>(),
              [] { HapticsManager::SetIsHapticEnable(!HapticsManager::IsHapticEnable()); });
}

void HapticSettingsButton::OnDestroy() {
    click.Reset();
}

void GDPRSettingsButton::Awake() {
    click.Set(GetComponent<engine::Button>(), [] { TavKitController::RevokeGdprConsent(); });
}

void GDPRSettingsButton::OnDestroy() {
    click.Reset();
}

void HapticButton::Awake() {
    click.Set(GetComponent<engine::Button>(), [] { OnClicked.Raise(); });
}

void HapticButton::OnDestroy() {
    click.Reset();
}

}  // namespace game
