#pragma once

#include <span>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
struct TextInputEvent;

// What the event system tells handlers about the pointer. Positions are screen pixels,
// origin bottom left.
struct PointerEventData {
    Vector2 position{0.0f};
    // Movement since the previous frame's position.
    Vector2 delta{0.0f};
    // Where the pointer went down.
    Vector2 pressPosition{0.0f};
    int button = 0;
    bool dragging = false;
    // The topmost object under the pointer when the event was sent.
    Handle<SceneObject> hitObject;
};

// Interfaces that components implement to receive UI pointer events. The event system
// sends an event to the nearest object, from the one hit up through its parents, that
// has an enabled component implementing the interface, and to every such component there.

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Press and release over the same object (a drag by another object cancels it).
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// A press that then moves by the drag threshold begins a drag; OnDrag follows in every
// frame the pointer moves, OnEndDrag comes with the release (or when input is switched
// off). All three go to the object that took the press's drag.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

// The selected object (a focused input field) gets selection changes and, every frame,
// the keyboard text typed in it.
class SelectHandler {
  public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

class UpdateSelectedHandler {
  public:
    virtual ~UpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(std::span<const TextInputEvent> typed) = 0;
};

}  // namespace engine
