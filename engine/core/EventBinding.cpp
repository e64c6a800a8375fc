#include "engine/core/EventBinding.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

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
    Handle<EventBinding> self(this);
    disconnect = (*connector)(source.Get(), [self] {
        if (self) {
            self.Get()->Invoke();
        }
    });
}

void EventBinding::OnDisable() {
    if (disconnect) {
        disconnect();
        disconnect = nullptr;
    }
}

Component* EventBinding::ResolveTarget() const {
    if (target) {
        return target.Get();
    }
    for (const auto& candidate : Engine::Current().FindObjectsOfType<Component>()) {
        if (candidate && candidate->TypeName() == targetType && candidate->IsActiveAndEnabled()) {
            return candidate.Get();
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
        ++calls;
        (*call)(*resolved, argument);
    }
}

}  // namespace engine
