#pragma once

#include <array>
#include <bitset>

#include "engine/core/Math.h"
#include "engine/input/InputQueue.h"
#include "engine/input/KeyCode.h"

namespace engine {

// The input of one frame: what is held, what went down or up in this frame, and where
// the pointer is. Queries with a button or key out of range answer false.
class InputState {
  public:
    bool Button(int button) const;
    bool ButtonDown(int button) const;
    bool ButtonUp(int button) const;
    bool Key(KeyCode key) const;
    bool KeyDown(KeyCode key) const;
    bool KeyUp(KeyCode key) const;
    // Screen pixels, origin bottom left.
    Vector2 Position() const { return position; }
    // How far the pointer moved since the previous frame.
    Vector2 Delta() const { return position - previousPosition; }

    // Starts a frame: the down and up flags of the last frame are cleared.
    void BeginFrame();
    // Applies one event to this frame. A frame takes at most one change per button and
    // per key, and no pointer movement after a button changed, so that every change is
    // seen for a whole frame: false means the event (and everything after it) has to wait
    // for the next frame. Events that change nothing (a key down while held) are taken.
    bool Apply(const InputEvent& event);
    // Nothing held, pointer at the origin.
    void Reset();

  private:
    static bool ValidButton(int button) { return button >= 0 && button < InputQueue::BUTTON_COUNT; }
    static int KeyIndex(KeyCode key);
    bool CanMoveTo(const InputEvent& event) const;

    std::array<bool, InputQueue::BUTTON_COUNT> held{};
    std::array<bool, InputQueue::BUTTON_COUNT> down{};
    std::array<bool, InputQueue::BUTTON_COUNT> up{};
    std::bitset<KEY_CODE_LIMIT> keysHeld;
    std::bitset<KEY_CODE_LIMIT> keysDown;
    std::bitset<KEY_CODE_LIMIT> keysUp;
    Vector2 position{0.0f};
    Vector2 previousPosition{0.0f};
    bool buttonChanged = false;  // some button went down or up in this frame
};

}  // namespace engine
