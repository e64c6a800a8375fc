/*
 * Connects a named event to a named operation while the component is enabled, and drops the
 * connection when it is disabled. OnEnable checks that both names are registered, but the target
 * component is only resolved in Invoke, at each raise. The stored disconnect function is the state
 * shared by OnEnable and OnDisable.
 */
#include "engine/core/EventBinding.h"

#include <cstddef>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A live target supplies its own type name and targetType is then ignored: type "Door" with
// operation "Open" gives "Door.Open".
std::string EventBinding::OperationKey() const {
    if (target) {
        return EventBindings::Key(target->TypeName(), operation);
    }
    return EventBindings::Key(targetType, operation);
}

void EventBinding::OnEnable() {
    const auto& bindings = EventBindings::Default();
    if (!source && eventName == ENABLED_EVENT) {
        if (bindings.FindOperation(OperationKey())) {
            Invoke();
        } else {
            Log::Error("EventBinding on '" + Owner().Name() + "': no operation '" + OperationKey() +
                       "'");
        }
        return;
    }
    const std::string eventKey =
        source ? EventBindings::Key(source->TypeName(), eventName) : eventName;
    const auto* connector = bindings.FindEvent(eventKey);
    if (!connector) {
        Log::Error("EventBinding on '" + Owner().Name() + "': no event '" + eventKey + "'");
        return;
    }
    if (!bindings.FindOperation(OperationKey())) {
        Log::Error("EventBinding on '" + Owner().Name() + "': no operation '" + OperationKey() +
                   "'");
        return;
    }
    // The handler holds a weak handle, not this, so a raise after the binding is destroyed does
    // nothing.
    Handle<EventBinding> self(this);
    disconnect = (*connector)(source.Get(), [self] {
        if (self) {
            self.Get()->Invoke();
        }
    });
}

void EventBinding::OnDisable() {
    // Empty when OnEnable returned early or the connector gave nothing to undo.
    if (disconnect) {
        disconnect();
        disconnect = nullptr;
    }
}

namespace {

// The first enabled component of the type under an active object, depth first (the order of
// FindObjectsOfType), without collecting the whole scene on every raise.
Component* FindEnabledOfType(const SceneObject& object, std::string_view type) {
    // An inactive object rules out its whole subtree, so its children are not searched.
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& candidate = object.ComponentAt(i);
        if (candidate.TypeName() == type && candidate.IsActiveAndEnabled()) {
            return &candidate;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (Component* found = FindEnabledOfType(object.Child(i), type)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Component* EventBinding::ResolveTarget() const {
    // A destroyed target reads as unset, so the search by targetType takes over.
    if (target) {
        return target.Get();
    }
    for (const Scene* scene : Engine::Current().SearchedScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (Component* found = FindEnabledOfType(scene->Root(i), targetType)) {
                return found;
            }
        }
    }
    return nullptr;
}

void EventBinding::Invoke() {
    Component* resolved = ResolveTarget();
    if (!resolved) {
        return;
    }
    if (const auto* call = EventBindings::Default().FindOperation(OperationKey())) {
        // Counted before the call, so an operation that throws still counts.
        ++calls;
        (*call)(*resolved, argument);
    }
}

}  // namespace engine
