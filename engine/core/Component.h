#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Engine;

// Declares what every concrete component needs: its type name (used in content files
// and for singleton objects) and a factory for instantiate.
#define PW_COMPONENT(Type)                                                \
  public:                                                                 \
    static constexpr std::string_view TYPE_NAME = #Type;                  \
    std::string_view TypeName() const override {                          \
        return TYPE_NAME;                                                 \
    }                                                                     \
    std::unique_ptr<::engine::Component> NewOfSameType() const override { \
        return std::make_unique<Type>();                                  \
    }                                                                     \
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

}  // namespace engine
