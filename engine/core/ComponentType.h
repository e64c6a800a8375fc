#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

class Component;

// A small number per class, for component look-up without a dynamic_cast per component:
// whether a concrete class is a T is asked once (by a dynamic_cast) and then kept in a table.
using ComponentTypeId = std::uint32_t;

namespace detail {
ComponentTypeId NextComponentTypeId();
// The id of a concrete class known only by its type_info (classes without PW_COMPONENT).
ComponentTypeId ComponentTypeIdOfDynamic(const std::type_info& type);
// -1 unknown yet, 0 no, 1 yes: whether the concrete class is the wanted one or derives from it.
signed char& ComponentTypeRelation(ComponentTypeId concrete, ComponentTypeId wanted);
}  // namespace detail

template <class T>
ComponentTypeId ComponentTypeIdOf() {
    static const ComponentTypeId id = detail::NextComponentTypeId();
    return id;
}

}  // namespace engine
