#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// What content may bind: named events (of a component, or static ones) and named operations
// of components. An EventBinding component in an asset names one of each, so content can hook
// a button's click to a sound without code calling the sound.
//
// Names: an instance event is "<Type>.<member>" (looked up with the source component's type),
// a static event is whatever name it was registered under ("LevelManager.OnLevelEnded"), an
// operation is "<Type>.<operation>". Event arguments are dropped; an operation gets the
// binding's integer argument.
class EventBindings {
  public:
    // Undoes one connection.
    using Disconnect = std::function<void()>;
    // Connects the handler to the event of `source` (null for static events).
    using Connector = std::function<Disconnect(Component* source, std::function<void()> handler)>;
    using Operation = std::function<void(Component& target, int argument)>;

    static EventBindings& Default();

    template <class C, class... Args>
    void RegisterEvent(std::string_view member, Event<Args...> C::*event) {
        events[Key(C::TYPE_NAME, member)] = [event](Component* source,
                                                    std::function<void()> handler) -> Disconnect {
            auto* typed = dynamic_cast<C*>(source);
            if (!typed) {
                return nullptr;
            }
            auto& target = typed->*event;
            const auto token = target.Add([handler](Args...) { handler(); });
            // The source may be gone before the binding: only a live source is touched.
            Handle<C> alive(typed);
            return [alive, event, token] {
                if (alive) {
                    (alive.Get()->*event).Remove(token);
                }
            };
        };
    }

    template <class... Args>
    void RegisterStaticEvent(std::string name, Event<Args...>& event) {
        events[std::move(name)] = [&event](Component*,
                                           std::function<void()> handler) -> Disconnect {
            const auto token = event.Add([handler](Args...) { handler(); });
            return [&event, token] { event.Remove(token); };
        };
    }

    template <class C>
    void RegisterOperation(std::string_view name, std::function<void(C&, int)> operation) {
        operations[Key(C::TYPE_NAME, name)] = [operation](Component& target, int argument) {
            if (auto* typed = dynamic_cast<C*>(&target)) {
                operation(*typed, argument);
            }
        };
    }

    // Null when nothing is registered under the name.
    const Connector* FindEvent(const std::string& name) const;
    const Operation* FindOperation(const std::string& name) const;

    static std::string Key(std::string_view type, std::string_view member);

  private:
    std::map<std::string, Connector, std::less<>> events;
    std::map<std::string, Operation, std::less<>> operations;
};

}  // namespace engine
