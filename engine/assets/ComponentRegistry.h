#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/SettingsAsset.h"
#include "engine/core/Component.h"

namespace engine {

// Maps the type names written in content files to the classes that make them: components
// (by PW_COMPONENT's TYPE_NAME) and settings assets (by PW_SETTINGS_ASSET's). Registration
// is explicit: each module offers a function that registers its types.
class ComponentRegistry {
  public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using SettingsFactory = std::function<std::shared_ptr<SettingsAsset>()>;

    template <class T>
    void Register() {
        AddComponent(T::TYPE_NAME, typeid(T), [] { return std::make_unique<T>(); });
    }
    template <class T>
    void RegisterSettings() {
        AddSettings(T::TYPE_NAME, typeid(T), [] { return std::make_shared<T>(); });
    }

    // Registering a name again for the same class does nothing; for another class it is
    // refused with a logged error (the first one stays).
    void AddComponent(std::string_view typeName, std::type_index type, ComponentFactory factory);
    void AddSettings(std::string_view typeName, std::type_index type, SettingsFactory factory);

    // A fresh instance, or nullptr for a name nobody registered.
    std::unique_ptr<Component> CreateComponent(std::string_view typeName) const;
    std::shared_ptr<SettingsAsset> CreateSettings(std::string_view typeName) const;
    bool HasComponent(std::string_view typeName) const;
    bool HasSettings(std::string_view typeName) const;

    void Clear();

    // The registry the content loaders use.
    static ComponentRegistry& Default();
    static void ResetDefault() { Default().Clear(); }

  private:
    template <class Factory>
    struct Entry {
        std::type_index type;
        Factory factory;
    };

    std::map<std::string, Entry<ComponentFactory>, std::less<>> components;
    std::map<std::string, Entry<SettingsFactory>, std::less<>> settings;
};

}  // namespace engine
