/*
 * Feeds queued events into the frame's InputState until one is refused, letting an optional tap
 * see or change the queue first.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void InputSystem::ApplyFrame() {
    if (Engine::HasCurrent()) {
        const std::int64_t frame = Engine::Current().Clock().frameCount;
        // Later calls in the same frame do nothing; without a running engine, every call starts a
        // frame.
        if (frame == appliedFrame) {
            return;
        }
        appliedFrame = frame;
    }
    state.BeginFrame();
    auto& events = queue.events;
    if (tap) {
        // Capped by what still waits: 5 pushes with 3 left give 3.
        tap->BeforeApply(queue, std::min<size_t>(queue.pushed - tappedPushes, events.size()));
        // Read again after the tap, so events it pushed are not fresh next time.
        tappedPushes = queue.pushed;
    }
    while (!events.empty() && state.Apply(events.front())) {
        events.pop_front();
    }
}

void InputSystem::Reset() {
    queue.Clear();
    state.Reset();
}

InputSystem* InputSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr;
}

InputQueue& InputSystem::Inject() {
    InputSystem* system = Find();
    if (!system) {
        throw std::logic_error(Engine::HasCurrent()
                                   ? "the running engine has no InputSystem to inject input into"
                                   : "no engine is running to inject input into");
    }
    return system->queue;
}

}  // namespace engine
