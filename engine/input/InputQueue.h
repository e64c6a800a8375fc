#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

// One raw input happening, as the window layer or a test reports it.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

    Kind kind = Kind::PointerMove;
    Vector2 position{0.0f};  // screen pixels, origin bottom left (pointer events)
    bool hasPosition = false;
    int button = 0;  // 0 left (the touch), 1 right, 2 middle
    KeyCode key = KeyCode::None;
};

// Raw events waiting for the next frame. The window layer feeds it from the platform's
// events; tests and the headless mode feed it directly. Events are applied in order at
// the start of the next frame (see InputSystem).
class InputQueue {
  public:
    static constexpr int BUTTON_COUNT = 3;

    // The pointer goes down at position (which also becomes the pointer position).
    void PointerDown(const Vector2& position, int button = 0);
    void PointerMove(const Vector2& position);
    // The pointer comes up where it is, or at position.
    void PointerUp(int button = 0);
    void PointerUp(const Vector2& position, int button = 0);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Throws std::invalid_argument for a button or key out of range.
    void Push(const InputEvent& event);

    size_t Pending() const { return events.size(); }
    void Clear() { events.clear(); }
    // What waits, oldest first, and how many events were ever pushed (a session record
    // takes the new ones).
    const std::deque<InputEvent>& Events() const { return events; }
    std::uint64_t Pushed() const { return pushed; }
    // Forgets the newest `count` events (a replay in a window drops the window's own).
    void DropNewest(size_t count) {
        events.erase(events.end() - static_cast<std::ptrdiff_t>(std::min(count, events.size())),
                     events.end());
    }

  private:
    friend class InputSystem;
    std::deque<InputEvent> events;
    std::uint64_t pushed = 0;
};

}  // namespace engine
