/*
 * Turns the state of the primary button into Down, Drag and Up calls on the object that was
 * pressed. Each frame first applies the input, then continues or ends the current press, and only
 * then looks for a new one. HitUnderPointer picks the object and Send delivers the call to its
 * handlers. Between frames, pressed holds the target and tracking says that a press is under way.
 */
#include "engine/physics/PointerCallbackSystem.h"

#include <string>
#include <vector>

#include "engine/core/CallbackGuard.h"

#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PointerHandler.h"

namespace engine {

void PointerCallbackSystem::FrameBegin() {
    InputSystem* input = InputSystem::Find();
    if (!input) {
        return;
    }
    // Has to come before the state is read, or the button checks below could see the previous
    // frame's input.
    input->ApplyFrame();
    const InputState& state = input->State();

    if (tracking) {
        if (state.Button(POINTER_BUTTON)) {
            // If the object is gone, tracking still stays true until the button is released, so
            // the press does not pass to whatever is under the pointer now.
            if (SceneObject* target = pressed.Get()) {
                Send(*target, Call::Drag);
            }
        } else {
            // State first, so that a handler that throws leaves no stale press behind.
            tracking = false;
            // Clears pressed before the call, so PressedObject() is already empty while
            // OnPointerUp runs.
            const Handle<SceneObject> target = std::exchange(pressed, nullptr);
            if (SceneObject* object = target.Get()) {
                Send(*object, Call::Up);
            }
        }
    }
    // Coming last, this sends a new press its Down alone; Drag or Up follows in the next frame at
    // the earliest.
    if (!tracking && state.ButtonDown(POINTER_BUTTON)) {
        const Handle<SceneObject> target = HitUnderPointer();
        if (SceneObject* object = target.Get()) {
            // Stored before sending, so a handler can already see the press through
            // PressedObject().
            pressed = target;
            tracking = true;
            Send(*object, Call::Down);
        }
    }
}

Handle<SceneObject> PointerCallbackSystem::HitUnderPointer() {
    const Handle<Camera> camera = Camera::Main();
    if (!camera) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(Input::MousePosition());
    const int mask = camera->cullingMask & LayerMask::DEFAULT_RAYCAST_LAYERS;
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, camera->farClipPlane - camera->nearClipPlane, mask)) {
        return nullptr;
    }
    return hit.GameObject();
}

void PointerCallbackSystem::Send(SceneObject& target, Call call) {
    // Handles, because a callback may destroy components (or the object) at once.
    std::vector<Handle<Component>> components;
    // The list is complete before the first handler runs, so components that a handler adds do not
    // get this call.
    components.reserve(target.ComponentCount());
    for (size_t i = 0; i < target.ComponentCount(); ++i) {
        components.push_back(HandleOf(target.ComponentAt(i)));
    }
    for (const auto& handle : components) {
        Component* component = handle.Get();
        // Checked just before each call, because an earlier handler may have destroyed or disabled
        // this component.
        if (!component || !component->IsActiveAndEnabled()) {
            continue;
        }
        // Components that do not implement PointerHandler give null here and are passed over.
        auto* handler = ComponentAs<PointerHandler>(component);
        if (!handler) {
            continue;
        }
        // The engine's error rule: a throwing handler ends its own call only.
        const char* name = call == Call::Down   ? "OnPointerDown"
                           : call == Call::Drag ? "OnPointerDrag"
                                                : "OnPointerUp";
        RunGuarded(
            [&] {
                switch (call) {
                    case Call::Down:
                        handler->OnPointerDown();
                        break;
                    case Call::Drag:
                        handler->OnPointerDrag();
                        break;
                    case Call::Up:
                        handler->OnPointerUp();
                        break;
                }
            },
            [&] {
                // The handler may have destroyed its own component before it threw.
                const Component* alive = handle.Get();
                return alive ? DescribeCallback(*alive, name) : std::string(name);
            });
    }
}

}  // namespace engine
