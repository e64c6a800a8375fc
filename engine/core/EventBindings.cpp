/*
 * Holds the shared table of bindable events and operations, built on the first call to Default and
 * searched by exact name.
 */
#include "engine/core/EventBindings.h"

namespace engine {

EventBindings& EventBindings::Default() {
    static EventBindings bindings;
    return bindings;
}

// The pointer leads into the map, where adding other names does not move it.
const EventBindings::Connector* EventBindings::FindEvent(const std::string& name) const {
    const auto found = events.find(name);
    return found == events.end() ? nullptr : &found->second;
}

const EventBindings::Operation* EventBindings::FindOperation(const std::string& name) const {
    const auto found = operations.find(name);
    return found == operations.end() ? nullptr : &found->second;
}

std::string EventBindings::Key(std::string_view type, std::string_view member) {
    std::string key(type);
    key += '.';
    key += member;
    return key;
}

}  // namespace engine
