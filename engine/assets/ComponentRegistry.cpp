/*
 * Keeps two tables, for components and for settings assets, that lead from a type name to the
 * factory making an instance. Both kinds of registration go through AddEntry, where the first
 * class to take a name keeps it. Types must be registered before they are created by name, as an
 * unknown name gives nullptr. The tables are not locked.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

template <class Map, class Factory>
void AddEntry(Map& map, std::string_view kind, std::string_view typeName, std::type_index type,
              Factory factory) {
    // The maps compare with std::less<>, so the string_view is looked up without building a
    // std::string.
    auto it = map.find(typeName);
    if (it != map.end()) {
        // Classes are told apart by type_index, because two std::function factories cannot be
        // compared.
        if (it->second.type != type) {
            Log::Error("ComponentRegistry: the " + std::string(kind) + " type name '" +
                       std::string(typeName) + "' is already taken by another class");
        }
        return;
    }
    // Taking the entry type from the map lets this one template serve both tables.
    map.emplace(std::string(typeName), typename Map::mapped_type{type, std::move(factory)});
}

}  // namespace

void ComponentRegistry::AddComponent(std::string_view typeName, std::type_index type,
                                     ComponentFactory factory) {
    AddEntry(components, "component", typeName, type, std::move(factory));
}

void ComponentRegistry::AddSettings(std::string_view typeName, std::type_index type,
                                    SettingsFactory factory) {
    AddEntry(settings, "settings asset", typeName, type, std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::CreateComponent(std::string_view typeName) const {
    auto it = components.find(typeName);
    return it == components.end() ? nullptr : it->second.factory();
}

std::shared_ptr<SettingsAsset> ComponentRegistry::CreateSettings(std::string_view typeName) const {
    auto it = settings.find(typeName);
    return it == settings.end() ? nullptr : it->second.factory();
}

bool ComponentRegistry::HasComponent(std::string_view typeName) const {
    return components.find(typeName) != components.end();
}

bool ComponentRegistry::HasSettings(std::string_view typeName) const {
    return settings.find(typeName) != settings.end();
}

void ComponentRegistry::Clear() {
    components.clear();
    settings.clear();
}

// Built on the first call and shared by all callers; Clear empties it but the object stays, so
// references to it remain valid.
ComponentRegistry& ComponentRegistry::Default() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
