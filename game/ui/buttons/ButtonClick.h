#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace game {

// One click handler that a component puts on a button and takes off again; taking it off
// is harmless once the button is gone or when none was put on.
class ButtonClick {
  public:
    ButtonClick() = default;
    ButtonClick(const ButtonClick&) = delete;
    ButtonClick& operator=(const ButtonClick&) = delete;
    ~ButtonClick() { Reset(); }

    // Replaces the handler this holds; a missing button gets none.
    void Set(engine::Handle<engine::Button> target, std::function<void()> handler) {
        Reset();
        if (target) {
            button = target;
            token = button->onClick.Add(std::move(handler));
        }
    }

    void Reset() {
        if (button) {
            button->onClick.Remove(token);
        }
        button = {};
    }

  private:
    engine::Handle<engine::Button> button;
    engine::Event<>::Token token = 0;
};

}  // namespace game
