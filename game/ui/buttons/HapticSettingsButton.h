#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/ui/buttons/ButtonClick.h"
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
    ButtonClick click;
};

// The privacy-settings button: each click asks the publisher kit to revoke consent.
class GDPRSettingsButton : public engine::Component {
    PW_COMPONENT(GDPRSettingsButton)
  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    ButtonClick click;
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
    ButtonClick click;
};

}  // namespace game
