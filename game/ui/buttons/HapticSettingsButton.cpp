#include "game/ui/buttons/HapticSettingsButton.h"

#include "engine/core/SceneObject.h"

#if __has_include("game/flow/haptics/HapticsManager.h")
#include "game/flow/haptics/HapticsManager.h"
#else
#include "engine/settings/StoredSettings.h"
namespace game {
struct HapticsManager {  // INTERIM until the haptics manager lands
    static bool IsHapticEnable() {
        return engine::StoredSettings::Current().GetInt("is_haptic_enabled", 1) == 1;
    }
    static void SetIsHapticEnable(bool v) {
        engine::StoredSettings::Current().SetInt("is_haptic_enabled", v ? 1 : 0);
    }
};
}  // namespace game
#endif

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
