#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Raises onClick when the pointer goes down and comes up on it while it is interactable.
class Button : public Selectable, public PointerClickHandler {
    PW_COMPONENT(Button)
  public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
