#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/common/Singleton.h"

namespace engine {
class EventSystem;
}

namespace game {

// The gate of user-interface input: the event system stays off while at least one object
// holds input disabled. Object parts get their pointer callbacks from the engine directly
// and do not go through it.
class TouchManager : public Singleton<TouchManager> {
    PW_COMPONENT(TouchManager)
  public:
    // Opens the debug window; nothing in the game raises it.
    static inline engine::Event<> OnDebug;

    // `who` is any engine object, compared by identity (a handle: a new object at a dead
    // holder's address is another object); the caller passes itself. A second disable by the
    // same object adds nothing.
    static void DisableInput(const engine::Object* who);
    // Input comes back on when the last holder enables; an enable by an object that holds
    // nothing changes nothing.
    static void EnableInput(const engine::Object* who);

    // Whether any object holds input disabled.
    static bool IsInputDisabled() { return !disableObjects.empty(); }

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::EventSystem> mainEventSystem;

  protected:
    void Awake() override;

  private:
    void SetEventSystemEnabled(bool enabled);

    static inline std::vector<engine::Handle<const engine::Object>> disableObjects;
};

}  // namespace game
