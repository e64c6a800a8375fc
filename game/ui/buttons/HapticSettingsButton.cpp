#include "game/ui/buttons/HapticSettingsButton.h"

#include "engine/core/SceneObject.h"

#include "game/flow/haptics/HapticsManager.h"
#include "game/kit/TavKitController.h"

namespace game {

void HapticSettingsButton::Awake() {
    button = GetComponent<engine::Button>();
    changeImageButtonComponent = GetComponent<ChangeImageButtonComponent>();
    if (changeImageButtonComponent) {
        changeImageButtonComponent->ChangeImage(HapticsManager::IsHapticEnable());
    }
    if (button) {
        clickToken = button->onClick.Add(
            [] { HapticsManager::SetIsHapticEnable(!HapticsManager::IsHapticEnable()); });
    }
}

void HapticSettingsButton::OnDestroy() {
    if (button) {
        button->onClick.Remove(clickToken);
    }
}

void GDPRSettingsButton::Awake() {
    button = GetComponent<engine::Button>();
    if (button) {
        clickToken = button->onClick.Add([] { TavKitController::RevokeGdprConsent(); });
    }
}

void GDPRSettingsButton::OnDestroy() {
    if (button) {
        button->onClick.Remove(clickToken);
    }
}

void HapticButton::Awake() {
    button = GetComponent<engine::Button>();
    if (button) {
        clickToken = button->onClick.Add([] { OnClicked.Raise(); });
    }
}

void HapticButton::OnDestroy() {
    if (button) {
        button->onClick.Remove(clickToken);
    }
}

}  // namespace game
