#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventBindings.h"
#include "engine/core/Handle.h"

namespace engine {

// Content-side wiring: while enabled, each raise of the named event calls the named operation
// of the target with `argument`. The event is `source`'s instance event `eventName` when a
// source is set, else the static event `eventName`. The target is `target` when set, else the
// first active `targetType` component in the loaded scenes, looked up at each raise (so a
// manager made later is still found). Unknown names are logged once, when enabled.
// Without a source, the event "OnEnable" is the binding's own enabling: an object that
// appears (a window that opens) runs the operation then.
class EventBinding : public Component {
    PW_COMPONENT(EventBinding)
  public:
    static constexpr std::string_view ENABLED_EVENT = "OnEnable";

    Handle<Component> source;
    std::string eventName;
    Handle<Component> target;
    std::string targetType;
    std::string operation;
    int argument = 0;

    void Visit(FieldVisitor& v) override {
        v.Field("source", source);
        v.Field("eventName", eventName);
        v.Field("target", target);
        v.Field("targetType", targetType);
        v.Field("operation", operation);
        v.Field("argument", argument);
    }

    // How many raises reached a target.
    int Calls() const { return calls; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Invoke();
    Component* ResolveTarget() const;
    std::string OperationKey() const;

    EventBindings::Disconnect disconnect;
    int calls = 0;
};

}  // namespace engine
