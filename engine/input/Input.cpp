/*
 * Answers input questions from the state of the running engine's input system. Each query looks
 * the system up again and keeps nothing, so it follows a change of engine, and answers within a
 * frame agree once that frame's events have been applied.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// The pointer belongs to the system found just now; use it at once and do not store it.
const InputState* Current() {
    const InputSystem* system = InputSystem::Find();
    return system ? &system->State() : nullptr;
}

}  // namespace

bool Input::GetMouseButton(int button) {
    const InputState* state = Current();
    return state && state->Button(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputState* state = Current();
    return state && state->ButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputState* state = Current();
    return state && state->ButtonUp(button);
}

Vector3 Input::MousePosition() {
    const InputState* state = Current();
    return state ? Vector3(state->Position(), 0.0f) : Vector3(0.0f);
}

Vector2 Input::MouseDelta() {
    const InputState* state = Current();
    return state ? state->Delta() : Vector2(0.0f);
}

bool Input::GetKey(KeyCode key) {
    const InputState* state = Current();
    return state && state->Key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputState* state = Current();
    return state && state->KeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputState* state = Current();
    return state && state->KeyUp(key);
}

int Input::TouchCount() {
    const InputState* state = Current();
    // The release frame still counts, so code that polls touches can see the end of one: pressed
    // in frame 1 and released in frame 3 gives 1, 1, 1, then 0.
    return state && (state->Button(0) || state->ButtonUp(0)) ? 1 : 0;
}

}  // namespace engine
