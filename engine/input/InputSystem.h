#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputState.h"

namespace engine {

// Sees each frame's new events just before they are applied (a session record keeps them),
// or adds the recorded ones (a replay). See engine/replay.
class InputTap {
  public:
    virtual ~InputTap() = default;
    // `fresh`: how many of the queue's last events came since the previous frame.
    virtual void BeforeApply(InputQueue& queue, size_t fresh) = 0;
};

// Turns the queued raw events into each frame's input state, at the start of the frame.
// Add one to the engine: engine.AddSystem(std::make_unique<InputSystem>()).
//
// Events are applied in the order they were queued. A frame takes at most one change per
// button and per key and no pointer movement after a button changed; the first event that
// does not fit waits, with all events after it, for the next frame. So a press and a
// release queued for the same frame give a frame with the button down and a later frame
// with it up, and the press is seen where it happened.
class InputSystem : public EngineSystem {
  public:
    void FrameBegin() override { ApplyFrame(); }
    // Applies the queue for the running engine's current frame, once per frame: systems
    // that need this frame's input in their own FrameBegin may call it first, whatever the
    // order the systems were added in.
    void ApplyFrame();

    InputQueue& Queue() { return queue; }
    const InputState& State() const { return state; }
    // Forgets what is held and everything queued.
    void Reset();
    // Not owned; nullptr for none.
    void SetTap(InputTap* value) { tap = value; }

    // The running engine's input system, or nullptr when there is none.
    static InputSystem* Find();
    // The queue of the running engine's input system. Throws std::logic_error when there
    // is no running engine or it has no input system.
    static InputQueue& Inject();

  private:
    InputQueue queue;
    InputState state;
    std::int64_t appliedFrame = -1;
    InputTap* tap = nullptr;
    std::uint64_t tappedPushes = 0;
};

}  // namespace engine
