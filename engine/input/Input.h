#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

// This frame's input of the running engine (see InputSystem). Without a running engine
// or an input system nothing is held and the pointer is at the origin. Buttons: 0 is the
// left button and the touch, 1 the right button, 2 the middle one.
class Input {
  public:
    static bool GetMouseButton(int button);
    // Went down in this frame.
    static bool GetMouseButtonDown(int button);
    // Came up in this frame.
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom left, z 0.
    static Vector3 MousePosition();
    // Pointer movement since the previous frame, in pixels.
    static Vector2 MouseDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The pointer as touches: 1 while the primary button is held and in the frame it comes
    // up, else 0.
    static int TouchCount();
};

}  // namespace engine
