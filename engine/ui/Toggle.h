#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off switch: a click flips isOn and raises onValueChanged with the new value. The
// mark graphic is shown (renderer alpha 1) while on and hidden (0) while off.
class Toggle : public Selectable, public PointerClickHandler {
    PW_COMPONENT(Toggle)
  public:
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    void Visit(FieldVisitor& v) override;

    bool IsOn() const { return isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& data) override;

  protected:
    void OnEnable() override;

  private:
    void ShowMark();

    bool isOn = false;
};

}  // namespace engine
