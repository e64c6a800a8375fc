#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Engine;

// Declares what every concrete component needs: its type name (used in content files
// and for singleton objects), a factory for instantiate, its type id for look-up (a
// subclass that does not declare its own falls back to the slower id of its dynamic type)
// and whether it has per-frame steps (a class that declares neither Update nor LateUpdate
// is left out of the frame loop once started).
#define PW_COMPONENT(Type)                                                           \
  public:                                                                            \
    static constexpr std::string_view TYPE_NAME = #Type;                             \
    std::string_view TypeName() const override {                                     \
        return TYPE_NAME;                                                            \
    }                                                                                \
    std::unique_ptr<::engine::Component> NewOfSameType() const override {            \
        return std::make_unique<Type>();                                             \
    }                                                                                \
    ::engine::ComponentTypeId ConcreteTypeId() const override {                      \
        return &typeid(*this) == &typeid(Type) ? ::engine::ComponentTypeIdOf<Type>() \
                                               : Component::ConcreteTypeId();        \
    }                                                                                \
    bool HasFrameSteps() const override {                                            \
        using Step = void (::engine::Component::*)();                                \
        return &typeid(*this) != &typeid(Type) ||                                    \
               !std::is_same_v<decltype(&Type::Update), Step> ||                     \
               !std::is_same_v<decltype(&Type::LateUpdate), Step>;                   \
    }                                                                                \
                                                                                     \
  private:

// A behaviour attached to a scene object. Life cycle, in this order:
//   Awake      when the object is first active in a loaded scene (at once on
//              AddComponent / Instantiate of an active object)
//   OnEnable   right after Awake, and whenever the component or its object becomes
//              enabled and active again
//   Start      at the first update phase after it was enabled, just before its first
//              Update (components made during an update phase start in the next frame)
//   Update     once per frame; then routines, tweens, LateUpdate
//   OnDisable  when disabled, deactivated, or before OnDestroy
//   OnDestroy  when destroyed (only components that were awoken)
class Component : public Object {
  public:
    ~Component() override = default;

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> NewOfSameType() const = 0;
    // The editor-set fields, in declaration order.
    virtual void Visit(FieldVisitor&) {}

    SceneObject& Owner() const { return *owner; }
    // False only while a component is made and not yet added to an object.
    bool HasOwner() const { return owner != nullptr; }
    // The id of the component's concrete class (PW_COMPONENT declares it).
    virtual ComponentTypeId ConcreteTypeId() const {
        return detail::ComponentTypeIdOfDynamic(typeid(*this));
    }
    // Whether the class may do anything in Update or LateUpdate.
    virtual bool HasFrameSteps() const { return true; }
    Handle<SceneObject> GameObject() const;

    bool Enabled() const { return enabledSelf; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enableCalled; }

    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine's first step now; the engine resumes it every frame.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Just before the object (or a parent) is given a new parent (SetParent).
    virtual void OnBeforeParentChange() {}

  private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner = nullptr;
    bool enabledSelf = true;
    bool awoken = false;
    bool enableCalled = false;
    bool started = false;
    bool destroyed = false;
    std::int64_t enabledFrame = 0;
    size_t registryIndex = static_cast<size_t>(-1);
};

// The component as a T, or nullptr: what dynamic_cast<T*> gives, with the answer for the
// component's concrete class looked up in a table after the first time.
template <class T>
T* ComponentAs(Component* component) {
    using Plain = std::remove_cv_t<T>;
    if (!component) {
        return nullptr;
    }
    signed char& known =
        detail::ComponentTypeRelation(component->ConcreteTypeId(), ComponentTypeIdOf<Plain>());
    if (known < 0) {
        known = dynamic_cast<Plain*>(component) != nullptr ? 1 : 0;
    }
    if (known == 0) {
        return nullptr;
    }
    if constexpr (requires { static_cast<Plain*>(std::declval<Component*>()); }) {
        return static_cast<Plain*>(component);
    } else {
        return dynamic_cast<Plain*>(component);  // an interface beside Component
    }
}

}  // namespace engine
