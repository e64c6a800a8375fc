#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/buttons/ChangeImageButtonComponent.h"

namespace game {

// The haptics on/off switch: shows the stored setting (first face = on) and flips it on
// every click.
class HapticSettingsButton : public engine::Component {
    PW_COMPONENT(HapticSettingsButton)
  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Handle<ChangeImageButtonComponent> changeImageButtonComponent;
    engine::Handle<engine::Button> button;
    engine::Event<>::Token clickToken = 0;
};

// The privacy-settings button: each click asks the publisher kit to revoke consent.
class GDPRSettingsButton : public engine::Component {
    PW_COMPONENT(GDPRSettingsButton)
  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Handle<engine::Button> button;
    engine::Event<>::Token clickToken = 0;
};

// A button that announces its clicks.
class HapticButton : public engine::Component {
    PW_COMPONENT(HapticButton)
  public:
    static inline engine::Event<> OnClicked;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Handle<engine::Button> button;
    engine::Event<>::Token clickToken = 0;
};

}  // namespace game
