#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Sends pointer callbacks (PointerHandler) to objects with colliders, at the start of each
// frame, before any Update. Add it with an InputSystem, in either order: it makes the
// input system apply this frame's events first.
//
//   - When the primary button (0) goes down, a ray from Camera::Main() through the pointer
//     is cast (closest hit, up to the far clip plane, on the camera's culling layers but
//     never "Ignore Raycast"); every enabled PointerHandler component of the hit
//     collider's object gets OnPointerDown. A press that hits nothing does nothing, and no
//     camera means no hits.
//   - In every following frame while the button is held: OnPointerDrag to the same
//     object, also when the pointer did not move.
//   - In the frame the button comes up: OnPointerUp to the same object, wherever the
//     pointer is. Nothing is sent to an object destroyed in the meantime.
class PointerCallbackSystem : public EngineSystem {
  public:
    static constexpr int POINTER_BUTTON = 0;

    void FrameBegin() override;

    // The object the held pointer went down on; empty when none is held.
    Handle<SceneObject> PressedObject() const { return pressed; }

  private:
    enum class Call { Down, Drag, Up };
    static void Send(SceneObject& target, Call call);
    static Handle<SceneObject> HitUnderPointer();

    Handle<SceneObject> pressed;
    bool tracking = false;
};

}  // namespace engine
