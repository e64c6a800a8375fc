#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

// Base of the manager components. Instance returns the one instance; when there is none
// (or its object is gone) it takes an active one from the loaded scenes, or else makes a
// scene object named "<Class>(create automatics)" with the component on it.
// Nothing stops a second instance: the first found or made is returned.
template <class T>
class Singleton : public engine::Component {
  public:
    static T& Instance() {
        if (!instance) {
            instance = engine::Engine::Current().FindObjectOfType<T>();
        }
        if (!instance) {
            auto object =
                engine::SceneObject::Create(std::string(T::TYPE_NAME) + "(create automatics)");
            instance = object->template AddComponent<T>();
        }
        return *instance;
    }

    static bool HasInstance() { return static_cast<bool>(instance); }

  private:
    static inline engine::Handle<T> instance;
};

}  // namespace game
