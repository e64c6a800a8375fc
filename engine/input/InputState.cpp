/*
 * Builds one frame's input out of single events and answers queries about it. BeginFrame clears
 * what lasted one frame, then Apply takes events until one returns false; the caller must keep
 * that event and offer it again after the next BeginFrame. Held flags and the position carry over
 * between frames.
 */
#include "engine/input/InputState.h"

namespace engine {

bool InputState::Button(int button) const {
    return ValidButton(button) && held[button];
}

bool InputState::ButtonDown(int button) const {
    return ValidButton(button) && down[button];
}

bool InputState::ButtonUp(int button) const {
    return ValidButton(button) && up[button];
}

// Gives -1 for codes that have no bit, which the queries and Apply test before indexing.
int InputState::KeyIndex(KeyCode key) {
    const int index = static_cast<int>(key);
    return index > 0 && index < KEY_CODE_LIMIT ? index : -1;
}

bool InputState::Key(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && keysHeld[i];
}

bool InputState::KeyDown(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && keysDown[i];
}

bool InputState::KeyUp(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && keysUp[i];
}

void InputState::BeginFrame() {
    down.fill(false);
    up.fill(false);
    keysDown.reset();
    keysUp.reset();
    // Has to run before the frame's events, because Delta measures from here.
    previousPosition = position;
    buttonChanged = false;
}

void InputState::Reset() {
    held.fill(false);
    keysHeld.reset();
    position = Vector2(0.0f);
    // Runs after the position is zeroed, so the previous position becomes zero too and Delta
    // reports no jump.
    BeginFrame();
}

bool InputState::CanMoveTo(const InputEvent& event) const {
    // After a button change a position is accepted only if it equals the current one: a second
    // button pressed at the same spot still fits in this frame.
    return !event.hasPosition || !buttonChanged || event.position == position;
}

bool InputState::Apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::PointerMove:
            if (!CanMoveTo(event)) {
                return false;
            }
            position = event.position;
            return true;
        case Kind::PointerDown:
        case Kind::PointerUp: {
            if (!ValidButton(event.button)) {
                // Taken and dropped; returning false would leave it at the head of the queue for
                // good.
                return true;
            }
            const int b = event.button;
            const bool pressing = event.kind == Kind::PointerDown;
            // Checked before the no-change case, since even a repeated press may carry a new
            // position.
            if (!CanMoveTo(event)) {
                return false;
            }
            if (held[b] == pressing) {
                // No change of the button: only the position counts.
                if (event.hasPosition) {
                    position = event.position;
                }
                return true;
            }
            // A second real change waits: down, up, down queued for one button spreads over three
            // frames.
            if (down[b] || up[b]) {
                return false;
            }
            if (event.hasPosition) {
                position = event.position;
            }
            held[b] = pressing;
            (pressing ? down : up)[b] = true;
            buttonChanged = true;
            return true;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const int i = KeyIndex(event.key);
            if (i < 0) {
                return true;
            }
            const bool pressing = event.kind == Kind::KeyDown;
            if (keysHeld[i] == pressing) {
                return true;
            }
            // The same limit for keys, but without touching buttonChanged, so key changes never
            // hold back pointer moves.
            if (keysDown[i] || keysUp[i]) {
                return false;
            }
            keysHeld[i] = pressing;
            (pressing ? keysDown : keysUp)[i] = true;
            return true;
        }
    }
    return true;
}

}  // namespace engine
