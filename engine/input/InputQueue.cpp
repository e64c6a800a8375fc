/*
 * Turns pointer and key calls into InputEvent records and appends them to one deque, oldest first.
 * The named methods fill in the fields their kind uses and hand the record to Push, where the
 * ranges are checked, so a hand-built event meets the same checks. A rejected event throws before
 * the deque or the counter changes.
 */
#include "engine/input/InputQueue.h"

#include <stdexcept>
#include <string>

namespace engine {

void InputQueue::PointerDown(const Vector2& position, int button) {
    Push({InputEvent::Kind::PointerDown, position, true, button, KeyCode::None});
}

void InputQueue::PointerMove(const Vector2& position) {
    Push({InputEvent::Kind::PointerMove, position, true, 0, KeyCode::None});
}

// Without a position, hasPosition is false and the zero vector is only a filler.
void InputQueue::PointerUp(int button) {
    Push({InputEvent::Kind::PointerUp, Vector2(0.0f), false, button, KeyCode::None});
}

void InputQueue::PointerUp(const Vector2& position, int button) {
    Push({InputEvent::Kind::PointerUp, position, true, button, KeyCode::None});
}

void InputQueue::KeyDown(KeyCode key) {
    Push({InputEvent::Kind::KeyDown, Vector2(0.0f), false, 0, key});
}

void InputQueue::KeyUp(KeyCode key) {
    Push({InputEvent::Kind::KeyUp, Vector2(0.0f), false, 0, key});
}

void InputQueue::Push(const InputEvent& event) {
    const bool pointer =
        event.kind == InputEvent::Kind::PointerDown || event.kind == InputEvent::Kind::PointerUp;
    if (pointer && (event.button < 0 || event.button >= BUTTON_COUNT)) {
        throw std::invalid_argument("pointer button " + std::to_string(event.button) +
                                    " is outside 0.." + std::to_string(BUTTON_COUNT - 1));
    }
    const bool keyEvent =
        event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp;
    const int key = static_cast<int>(event.key);
    if (keyEvent && (key <= 0 || key >= KEY_CODE_LIMIT)) {
        throw std::invalid_argument("key code " + std::to_string(key) + " is not a key");
    }
    events.push_back(event);
    // Clear and DropNewest leave this total alone; InputSystem subtracts an earlier value to count
    // new events.
    ++pushed;
}

}  // namespace engine
