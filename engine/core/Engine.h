#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// A service that takes part in the frame loop (input, tweens, rendering, audio...).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void FrameBegin() {}       // before any update: input
    virtual void AfterRoutines() {}    // after routines: tweens
    virtual void AfterLateUpdate() {}  // drawing
    virtual void FrameEnd() {}         // after end-of-frame destruction
};

// The running engine: scenes, the component life cycle, routines, the clock and the
// frame loop. Exactly one engine is current at a time; it becomes current when made.
//
// One frame (Step), in this order:
//   1. the clock advances by the step (scaled by the time scale)
//   2. systems: FrameBegin (input is read, pointer callbacks are sent)
//   3. update phase: Start for components not started yet, then Update, in the order the
//      components were enabled; components enabled during this phase wait for the next;
//      a started component whose class has neither Update nor LateUpdate leaves the loop
//      (until it is enabled again), so idle objects cost a frame nothing
//   4. routines are resumed whose wait is over
//   5. systems: AfterRoutines (tweens step)
//   6. LateUpdate
//   7. systems: AfterLateUpdate (drawing)
//   8. objects and components given to Destroy are destroyed
//   9. systems: FrameEnd
//
// Errors: every call the engine makes into game code (component callbacks, routines, system
// hooks, tween callbacks, event handlers, scene loads) runs under one rule. An exception it
// raises is caught and logged with where it came from (component type and object name),
// and ends only that call: the rest of the frame (later components, routines, tweens,
// end-of-frame destruction) and the game go on. The one exception is a ContentError (content
// the game cannot run without): it is logged the same way and then asks the loop to end the
// game with exit status 1 (RequestQuit). See CallbackGuard.h.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void Step(float deltaTime);

    TimeState& Clock() { return time; }
    const TimeState& Clock() const { return time; }

    // Scenes. There is always an active scene; a fresh engine has one named "Untitled".
    Scene& ActiveScene() const { return *activeScene; }
    void SetActiveScene(Scene& scene);
    Scene& CreateScene(std::string name, int buildIndex = -1);
    // Destroys every object of the scene at once and drops it. The active scene moves to
    // the first remaining one (a fresh scene is made when none remains).
    void UnloadScene(Scene& scene);
    std::vector<Scene*> LoadedScenes() const;
    // Every scene the searches by type walk, in their order (DontDestroyOnLoad included).
    std::vector<Scene*> SearchedScenes() const;
    // The scene's place in SearchedScenes, or SIZE_MAX when it is not there (no copy made).
    size_t SearchedSceneIndex(const Scene& scene) const;
    Scene* FindScene(int buildIndex) const;
    // The scene whose objects survive scene changes.
    Scene& PersistentScene();
    // The persistent scene when one has been made, without making it.
    const Scene* PersistentSceneIfMade() const { return persistentScene; }
    void DontDestroyOnLoad(SceneObject& object);

    // Every component of type T on objects active in the loaded scenes (depth first).
    template <class T>
    std::vector<Handle<T>> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    Handle<T> FindObjectOfType(bool includeInactive = false) const;

    // Systems are stepped in the order they were added; one added during a step (from a
    // hook or a component) takes part from the next step on.
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* GetSystem() const;

    // Destruction at the end of the frame; DestroyImmediate at once.
    void Destroy(Handle<SceneObject> object);
    void Destroy(Handle<Component> component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    size_t RoutineCount() const;

    // Asks whoever runs the frame loop to end the game with this exit status and message
    // (a ContentError does). The first request holds.
    void RequestQuit(int status, std::string message);
    bool QuitRequested() const { return quitStatus.has_value(); }
    int QuitStatus() const { return quitStatus.value_or(0); }
    const std::string& QuitMessage() const { return quitMessage; }

  private:
    friend class SceneObject;
    friend class Component;

    struct RoutineEntry;

    // Life cycle of a subtree that became live (active in a scene) or stopped being live.
    void Activate(SceneObject& root);
    void Deactivate(SceneObject& root);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void AwakeAndEnable(Component& component);
    void DestroyComponentNow(Component& component);
    void NotifyDestroy(SceneObject& object);

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopRoutines(const Component& owner);
    void StopRoutinesInTree(const SceneObject& root);
    void ResumeRoutines();
    // Runs one step of the routine; false when it has finished.
    bool ResumeEntry(RoutineEntry& entry);
    void CompactRegistry();
    // One hook of the first count systems.
    void StepSystems(size_t count, std::string_view hook, void (EngineSystem::*call)());

    TimeState time;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    // GetSystem's answers by type (null ones too), kept until a system is added: input is
    // read through it many times a frame.
    struct FoundSystem {
        const std::type_info* type;
        void* system;  // the T*
    };
    mutable std::vector<FoundSystem> foundSystems;
    std::vector<Component*> registry;  // enabled components, in enable order
    size_t registryHoles = 0;
    std::vector<Handle<SceneObject>> objectsToDestroy;
    std::vector<Handle<Component>> componentsToDestroy;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::uint64_t lastRoutineId = 0;
    Engine* previous = nullptr;
    std::optional<int> quitStatus;
    std::string quitMessage;
};

// Static helpers in the spirit of the scene API.
void Destroy(Handle<SceneObject> object);
void Destroy(Handle<Component> component);
void DestroyImmediate(Handle<SceneObject> object);
void DestroyImmediate(Handle<Component> component);

template <class T>
std::vector<Handle<T>> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<Handle<T>> found;
    for (const auto& scene : scenes) {
        for (const auto& root : scene->roots) {
            auto more = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
    }
    return found;
}

template <class T>
Handle<T> Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& scene : scenes) {
        for (const auto& root : scene->roots) {
            if (auto found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
T* Engine::GetSystem() const {
    // By address first: comparing type_info objects may compare their names.
    for (const FoundSystem& found : foundSystems) {
        if (found.type == &typeid(T)) {
            return static_cast<T*>(found.system);
        }
    }
    for (const FoundSystem& found : foundSystems) {
        if (*found.type == typeid(T)) {
            return static_cast<T*>(found.system);  // stored as the T* it was found as
        }
    }
    T* result = nullptr;
    for (const auto& system : systems) {
        if (auto* typed = dynamic_cast<T*>(system.get())) {
            result = typed;
            break;
        }
    }
    foundSystems.push_back({&typeid(T), const_cast<void*>(static_cast<const void*>(result))});
    return result;
}

}  // namespace engine
