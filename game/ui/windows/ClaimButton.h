#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace game {

// The claim button of the end-level windows: a button with a caption.
class ClaimButton : public engine::Component {
    PW_COMPONENT(ClaimButton)
  public:
    engine::Handle<engine::UiText> buttonText;
    engine::Handle<engine::Button> button;

    void SetText(const std::string& text) {
        if (buttonText) {
            buttonText->text = text;
        }
    }

    void Visit(engine::FieldVisitor& v) override {
        v.Field("buttonText", buttonText);
        v.Field("button", button);
    }
};

}  // namespace game
