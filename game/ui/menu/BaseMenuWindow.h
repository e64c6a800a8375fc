#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/presentation/animation/DropDownAnimation.h"
#include "game/ui/buttons/ButtonClick.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

// The window between a level's creation and the player's first touch on the board: a
// settings button that drops the haptics and sound switches down (the privacy button is
// never offered).
class BaseMenuWindow : public BaseWindow {
    PW_COMPONENT(BaseMenuWindow)
  public:
    // For a shop entry of the menu; nothing raises it.
    static inline engine::Event<> OnShop;

    bool IsNeedShowGDPR() const { return false; }
    bool IsSettingsButtonPressed() const { return isSettingsButtonPressed; }

    void SettingsButton_OnClick();

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<DropDownAnimation> settingsButtonDropDownAnimation;
    engine::Handle<engine::Button> settingsButton;
    engine::Handle<engine::Button> gdprButton;
    engine::Handle<engine::Button> tapticButton;
    // The sound switch, dropped down beside the haptics one.
    engine::Handle<engine::Button> soundButton;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool isSettingsButtonPressed = false;
    ButtonClick settingsClick;
};

}  // namespace game
