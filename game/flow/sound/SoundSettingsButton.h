#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/ui/buttons/ButtonClick.h"
#include "game/ui/buttons/ChangeImageButtonComponent.h"

namespace game {

// The sound on/off switch of the menu, beside the haptics one: shows the sound manager's
// stored switch (first face = on) and flips it on every click.
class SoundSettingsButton : public engine::Component {
    PW_COMPONENT(SoundSettingsButton)
  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Handle<ChangeImageButtonComponent> changeImageButtonComponent;
    ButtonClick click;
};

}  // namespace game
