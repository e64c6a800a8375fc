/*
 * Opens and closes the menu's settings drop-down. Awake ties the settings button to
 * SettingsButton_OnClick, which flips one flag per click: an opening click hands the switches to
 * the animation, a closing click only asks it to hide. OnDestroy drops the click binding again.
 */
#include "game/ui/menu/BaseMenuWindow.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void BaseMenuWindow::Visit(engine::FieldVisitor& v) {
    BaseWindow::Visit(v);
    v.Field("settingsButtonDropDownAnimation", settingsButtonDropDownAnimation);
    v.Field("settingsButton", settingsButton);
    v.Field("gdprButton", gdprButton);
    v.Field("tapticButton", tapticButton);
    v.Field("soundButton", soundButton);
}

void BaseMenuWindow::Awake() {
    BaseWindow::Awake();
    settingsClick.Set(settingsButton, [this] { SettingsButton_OnClick(); });
    if (gdprButton) {
        gdprButton->Owner().SetActive(false);
    }
}

void BaseMenuWindow::OnDestroy() {
    BaseWindow::OnDestroy();
    settingsClick.Reset();
}

void BaseMenuWindow::SettingsButton_OnClick() {
    if (isSettingsButtonPressed) {
        if (settingsButtonDropDownAnimation) {
            settingsButtonDropDownAnimation->HideAnimation();
        }
    } else {
        std::vector<engine::Handle<engine::RectTransform>> dropped;
        if (tapticButton) {
            dropped.push_back(tapticButton->GetComponent<engine::RectTransform>());
        }
        if (soundButton) {
            dropped.push_back(soundButton->GetComponent<engine::RectTransform>());
        }
        // Clicks on the switches are refused only while they drop down.
        auto setButtons = [gdpr = gdprButton, taptic = tapticButton,
                           sound = soundButton](bool enabled) {
            // The lambda holds its own handles, not the window, and tests each one at call time,
            // so an unset button is passed over.
            for (const auto& button : {gdpr, taptic, sound}) {
                if (button) {
                    button->SetEnabled(enabled);
                }
            }
        };
        // Must come before ShowAnimation: if the callback ran at once, a later disable would leave
        // the switches locked.
        setButtons(false);
        if (settingsButtonDropDownAnimation) {
            settingsButtonDropDownAnimation->ShowAnimation(dropped,
                                                           [setButtons] { setButtons(true); });
        } else {
            // With no animation nothing would call back, so the lock is lifted here.
            setButtons(true);
        }
    }
    // Flips at the click, not at the animation's end, so a second click during the drop already
    // takes the hide branch.
    isSettingsButtonPressed = !isSettingsButtonPressed;
}

}  // namespace game
