#pragma once

namespace engine {

// Pointer callbacks of a collider's object, for components that implement them:
//
//     class ObjectPart : public engine::Component, public engine::PointerHandler { ... };
//
// The PointerCallbackSystem calls them on every enabled component of the object that was
// pressed (see there). They do not go through any user-interface event system.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    // The pointer went down on a collider of this object.
    virtual void OnPointerDown() {}
    // Every frame after the press while the pointer is held, moved or not.
    virtual void OnPointerDrag() {}
    // The pointer came up, wherever it is now.
    virtual void OnPointerUp() {}

  protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

}  // namespace engine
