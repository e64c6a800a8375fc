/*
 * Keeps a component's own enabled flag and passes life-cycle and routine work to the current
 * engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Handle<SceneObject> Component::GameObject() const {
    return Handle<SceneObject>(owner);
}

void Component::SetEnabled(bool enabled) {
    if (enabledSelf == enabled) {
        return;
    }
    // Set before the engine is called, so a nested call with the same value returns at once.
    enabledSelf = enabled;
    SceneObject::NoteHierarchyChange();
    // Without a live owner only the flag is recorded.
    if (!owner || !owner->IsLive() || destroyed) {
        return;
    }
    if (enabled) {
        Engine::Current().AwakeAndEnable(*this);
    } else {
        Engine::Current().DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) {
    Engine::Current().StopRoutine(routine);
}

void Component::StopAllRoutines() {
    Engine::Current().StopRoutines(*this);
}

}  // namespace engine
