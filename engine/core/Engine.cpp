/*
 * Runs a game frame by frame: Step advances the clock, calls systems, components and routines in a
 * fixed order, then carries out queued destruction. Enabled components sit as raw pointers in one
 * registry; enabling appends, disabling blanks the slot, and the gaps are closed only near the end
 * of Step, so indices hold while callbacks run. Routines are likewise only marked stopped and are
 * freed by a sweep in Step. Subtree walks (Activate, Deactivate, NotifyDestroy) lead from objects
 * to component callbacks. An Engine must exist before the free Destroy functions are called,
 * because Current throws without one.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Engines nest like a stack: the constructor saves this pointer in previous and the destructor
// puts it back, so they must be destroyed in reverse order of creation.
Engine* currentEngine = nullptr;

// One component callback under the error rule (see Engine.h).
template <class Call>
void Dispatch(Component& component, std::string_view callback, Call&& call) {
    // The description is passed as a callable, so no text is built here before the call runs.
    RunGuarded(std::forward<Call>(call), [&] { return DescribeCallback(component, callback); });
}

template <class Call>
void DispatchSystem(EngineSystem& system, std::string_view hook, Call&& call) {
    RunGuarded(std::forward<Call>(call), [&] {
        return std::string("the engine system ") + typeid(system).name() + " in " +
               std::string(hook);
    });
}
}  // namespace

// Entries live behind unique_ptr, so a reference to one survives the list growing when a routine
// starts another.
struct Engine::RoutineEntry {
    std::uint64_t id = 0;
    // StopRoutines compares this as an address; it is dereferenced only while ownerLife has not
    // expired.
    const Component* owner = nullptr;
    std::weak_ptr<const void> ownerLife;
    Routine::HandleType handle;
    // Only a mark: a routine may stop itself, and a coroutine that is executing must not be
    // destroyed. The sweep in Step frees it.
    bool stopped = false;
    // True during resume(); keeps a nested Step from resuming the routine again or destroying its
    // frame.
    bool running = false;
};

namespace detail {
std::int64_t CurrentFrameForRoutines() {
    return Engine::Current().Clock().frameCount;
}
// This is the scaled time, the same clock that ResumeRoutines compares with wakeTime.
double CurrentTimeForRoutines() {
    return Engine::Current().Clock().time;
}
}  // namespace detail

Engine::Engine() {
    previous = currentEngine;
    currentEngine = this;
    // ActiveScene() dereferences this pointer unchecked, so a scene has to exist from construction
    // on.
    activeScene = &CreateScene("Untitled");
}

Engine::~Engine() {
    // Objects go first, with their OnDisable and OnDestroy, while systems still exist.
    while (!scenes.empty()) {
        Scene& scene = *scenes.back();
        // Ends only because DestroyImmediate takes the root out of this list. Testing the list
        // afresh each turn also catches roots that callbacks add meanwhile.
        while (!scene.roots.empty()) {
            DestroyImmediate(*scene.roots.back());
        }
        scenes.pop_back();
    }
    SceneObject::NoteHierarchyChange();
    activeScene = nullptr;
    persistentScene = nullptr;
    // A coroutine handle does not own its frame, so clearing the list alone would leak every
    // frame, stopped or not.
    for (auto& entry : routines) {
        if (entry->handle) {
            entry->handle.destroy();
        }
    }
    routines.clear();
    // The cache holds raw pointers into systems, so it is emptied before they are freed.
    foundSystems.clear();
    systems.clear();
    currentEngine = previous;
}

Engine& Engine::Current() {
    if (!currentEngine) {
        throw std::logic_error("no engine is running");
    }
    return *currentEngine;
}

bool Engine::HasCurrent() {
    return currentEngine != nullptr;
}

void Engine::RequestQuit(int status, std::string message) {
    // Tests whether a status is present, not its value: a request with status 0 also blocks later
    // ones.
    if (!quitStatus) {
        quitStatus = status;
        quitMessage = std::move(message);
    }
}

// ------------------------------------------------------------------ frame loop

void Engine::Step(float deltaTime) {
    // A negative step counts as zero: the clocks stand still, but the frame is counted and all
    // phases run.
    if (deltaTime < 0.0f) {
        deltaTime = 0.0f;
    }
    time.frameCount += 1;
    time.unscaledDeltaTime = deltaTime;
    // With a step of 0.02 and timeScale 0.5, deltaTime is 0.01: time grows by 0.01 and
    // unscaledTime by 0.02.
    time.deltaTime = deltaTime * time.timeScale;
    time.unscaledTime += deltaTime;
    time.time += time.deltaTime;

    // Systems added during the step (a lazy Current() in a hook) join at the next one.
    const size_t systemCount = systems.size();
    StepSystems(systemCount, "FrameBegin", &EngineSystem::FrameBegin);

    // Update phase. Components enabled from here on wait for the next frame.
    const size_t updateCount = registry.size();
    // Callbacks may append to the registry and move its storage, so each slot is read again by
    // index.
    for (size_t i = 0; i < updateCount; ++i) {
        Component* component = registry[i];
        if (!component) {
            continue;
        }
        if (!component->started) {
            // Set before the call, so a Start that throws is not repeated next frame.
            component->started = true;
            Dispatch(*component, "Start", [&] { component->Start(); });
            // Start may have disabled or destroyed the component, which blanks its slot. Comparing
            // pointers reads nothing from an object that may be gone. If Start also enabled it
            // again, its new slot lies past updateCount.
            if (registry[i] != component) {
                continue;
            }
        }
        if (!component->HasFrameSteps()) {
            // Started, with nothing to do per frame: out of the loop until enabled again.
            registry[i] = nullptr;
            // enableCalled stays true, so OnDisable is still delivered later; the out-of-range
            // index makes DisableComponent leave the registry alone.
            component->registryIndex = static_cast<size_t>(-1);
            ++registryHoles;
            continue;
        }
        Dispatch(*component, "Update", [&] { component->Update(); });
    }

    ResumeRoutines();

    StepSystems(systemCount, "AfterRoutines", &EngineSystem::AfterRoutines);

    // Slots past updateCount were filled after the update phase began, so those components get no
    // LateUpdate ahead of their turn in that phase.
    const size_t lateCount = std::min(updateCount, registry.size());
    for (size_t i = 0; i < lateCount; ++i) {
        Component* component = registry[i];
        if (component && component->started) {
            Dispatch(*component, "LateUpdate", [&] { component->LateUpdate(); });
        }
    }

    StepSystems(systemCount, "AfterLateUpdate", &EngineSystem::AfterLateUpdate);

    // End of frame: destruction asked for during the frame (and during this pass).
    for (int pass = 0; pass < 64 && (!objectsToDestroy.empty() || !componentsToDestroy.empty());
         ++pass) {
        // The queue is moved out before the walk because OnDestroy may call Destroy and append to
        // it. Such requests go to the next pass; after 64 passes the rest wait for the next frame,
        // so callbacks that keep queueing cannot hang this one.
        auto components = std::move(componentsToDestroy);
        componentsToDestroy.clear();
        for (auto& handle : components) {
            if (Component* component = handle.Get()) {
                DestroyImmediate(*component);
            }
        }
        auto objects = std::move(objectsToDestroy);
        objectsToDestroy.clear();
        for (auto& handle : objects) {
            if (SceneObject* object = handle.Get()) {
                DestroyImmediate(*object);
            }
        }
    }

    // Changes registry indices, so it has to come after the loops above that walk by index.
    CompactRegistry();
    std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& entry) {
        if (entry->stopped && !entry->running) {
            if (entry->handle) {
                entry->handle.destroy();
            }
            return true;
        }
        return false;
    });

    StepSystems(systemCount, "FrameEnd", &EngineSystem::FrameEnd);
}

void Engine::StepSystems(size_t count, std::string_view hook, void (EngineSystem::*call)()) {
    // By index: a hook may add systems, which moves the list.
    for (size_t i = 0; i < count && i < systems.size(); ++i) {
        // The reference is to the system itself, not the list slot, so it stays valid if the hook
        // grows the list.
        EngineSystem& system = *systems[i];
        DispatchSystem(system, hook, [&] { (system.*call)(); });
    }
}

void Engine::CompactRegistry() {
    if (registryHoles == 0) {
        return;
    }
    // Closes gaps in place and keeps enable order: [A, null, B, null, C] becomes [A, B, C], with
    // B's index going from 2 to 1 and C's from 4 to 2.
    size_t write = 0;
    for (size_t read = 0; read < registry.size(); ++read) {
        if (Component* component = registry[read]) {
            component->registryIndex = write;
            registry[write++] = component;
        }
    }
    registry.resize(write);
    registryHoles = 0;
}

// ------------------------------------------------------------------ scenes

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    SceneObject::NoteHierarchyChange();
    return *scenes.back();
}

void Engine::SetActiveScene(Scene& scene) {
    activeScene = &scene;
}

void Engine::UnloadScene(Scene& scene) {
    scene.loaded = false;
    while (!scene.roots.empty()) {
        DestroyImmediate(*scene.roots.back());
    }
    // Looked up only after the objects are gone, since their callbacks may create scenes and move
    // the list.
    auto it = std::find_if(scenes.begin(), scenes.end(),
                           [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes.end()) {
        return;
    }
    // Keeps the scene alive until return, while it is already out of the list.
    auto holder = std::move(*it);
    scenes.erase(it);
    SceneObject::NoteHierarchyChange();
    if (persistentScene == &scene) {
        persistentScene = nullptr;
    }
    if (activeScene == &scene) {
        activeScene = nullptr;
        for (auto& other : scenes) {
            // The persistent scene never takes over as active, so when it alone remains a new
            // scene is made.
            if (other.get() != persistentScene) {
                activeScene = other.get();
                break;
            }
        }
        if (!activeScene) {
            activeScene = &CreateScene("Untitled");
        }
    }
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> list;
    for (const auto& scene : scenes) {
        if (scene.get() != persistentScene) {
            list.push_back(scene.get());
        }
    }
    return list;
}

std::vector<Scene*> Engine::SearchedScenes() const {
    std::vector<Scene*> list;
    for (const auto& scene : scenes) {
        list.push_back(scene.get());
    }
    return list;
}

size_t Engine::SearchedSceneIndex(const Scene& scene) const {
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].get() == &scene) {
            return i;
        }
    }
    return SIZE_MAX;
}

Scene* Engine::FindScene(int buildIndex) const {
    for (const auto& scene : scenes) {
        // The first match wins. Scenes created without a build index all have -1.
        if (scene->buildIndex == buildIndex && scene.get() != persistentScene) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene& Engine::PersistentScene() {
    if (!persistentScene) {
        persistentScene = &CreateScene("DontDestroyOnLoad");
    }
    return *persistentScene;
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    // The whole tree moves: passing a child takes its root and siblings along.
    SceneObject& root = object.Root();
    Scene& target = PersistentScene();
    if (root.scene == &target || !root.scene) {
        return;
    }
    auto holder = root.DetachFromOwner();
    target.AddRoot(std::move(holder));
}

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    // Cached null answers could be wrong once a new system exists.
    foundSystems.clear();
    systems.push_back(std::move(system));
    return *systems.back();
}

// ------------------------------------------------------------------ life cycle

void Engine::AwakeAndEnable(Component& component) {
    if (component.destroyed) {
        return;
    }
    if (!component.awoken) {
        // Set first, so an Awake that activates its own object again does not run twice. Awake
        // runs even for a component that is itself disabled.
        component.awoken = true;
        Dispatch(component, "Awake", [&] { component.Awake(); });
    }
    // Everything is tested after Awake, which may have disabled, enabled or destroyed the
    // component or deactivated its object.
    if (component.enabledSelf && !component.enableCalled && !component.destroyed &&
        component.owner->IsLive()) {
        EnableComponent(component);
    }
}

void Engine::EnableComponent(Component& component) {
    // Set before OnEnable, so a component that disables itself in there still gets its OnDisable.
    component.enableCalled = true;
    SceneObject::NoteHierarchyChange();
    component.registryIndex = registry.size();
    registry.push_back(&component);
    Dispatch(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::DisableComponent(Component& component) {
    if (!component.enableCalled) {
        return;
    }
    component.enableCalled = false;
    SceneObject::NoteHierarchyChange();
    // The slot is blanked, not erased, because Step may be walking the registry. An index of -1
    // fails the range test.
    if (component.registryIndex < registry.size() &&
        registry[component.registryIndex] == &component) {
        registry[component.registryIndex] = nullptr;
        ++registryHoles;
    }
    component.registryIndex = static_cast<size_t>(-1);
    Dispatch(component, "OnDisable", [&] { component.OnDisable(); });
}

// A parent's components come before its children, and an inactive child is skipped with its whole
// subtree. IsLive is asked every turn, so a callback that deactivates the root ends the walk.
void Engine::Activate(SceneObject& root) {
    // Indices, not iterators: Awake and OnEnable may add components and children.
    for (size_t i = 0; i < root.components.size() && root.IsLive(); ++i) {
        AwakeAndEnable(*root.components[i]);
    }
    for (size_t i = 0; i < root.children.size() && root.IsLive(); ++i) {
        SceneObject& child = *root.children[i];
        if (child.activeSelf) {
            Activate(child);
        }
    }
}

void Engine::Deactivate(SceneObject& root) {
    for (size_t i = 0; i < root.components.size(); ++i) {
        DisableComponent(*root.components[i]);
    }
    for (size_t i = 0; i < root.children.size(); ++i) {
        SceneObject& child = *root.children[i];
        if (child.activeSelf) {
            Deactivate(child);
        }
    }
    // Comes after the OnDisable calls, so routines started in them are stopped too.
    StopRoutinesInTree(root);
}

void Engine::NotifyDestroy(SceneObject& object) {
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& component = *object.components[i];
        if (component.awoken && !component.destroyed) {
            // Set before the call, which prevents a second OnDestroy and makes StartRoutine refuse
            // this owner. A component that never awoke gets the mark without the callback.
            component.destroyed = true;
            Dispatch(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
        component.destroyed = true;
    }
    for (size_t i = 0; i < object.children.size(); ++i) {
        NotifyDestroy(*object.children[i]);
    }
}

void Engine::DestroyImmediate(SceneObject& object) {
    if (object.IsLive()) {
        Deactivate(object);
    }
    NotifyDestroy(object);
    // Also covers an object that was not live, for which Deactivate was skipped.
    StopRoutinesInTree(object);
    // Dropping the holder frees the object, its components and its children.
    auto holder = object.DetachFromOwner();
}

void Engine::DestroyImmediate(Component& component) {
    DisableComponent(component);
    if (component.awoken && !component.destroyed) {
        component.destroyed = true;
        Dispatch(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    component.destroyed = true;
    // Routines are matched by the owner's address, so this runs while the address still belongs to
    // this component.
    StopRoutines(component);
    auto& list = component.owner->components;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // The component is freed at the end of this block, when the list is consistent again.
        auto holder = std::move(*it);
        list.erase(it);
        SceneObject::NoteHierarchyChange();
    }
}

void Engine::Destroy(Handle<SceneObject> object) {
    if (object) {
        objectsToDestroy.push_back(object);
    }
}

void Engine::Destroy(Handle<Component> component) {
    if (component) {
        componentsToDestroy.push_back(component);
    }
}

void Destroy(Handle<SceneObject> object) {
    Engine::Current().Destroy(object);
}
void Destroy(Handle<Component> component) {
    Engine::Current().Destroy(component);
}
void DestroyImmediate(Handle<SceneObject> object) {
    // An empty handle returns here without needing a current engine, unlike Destroy.
    if (SceneObject* o = object.Get()) {
        Engine::Current().DestroyImmediate(*o);
    }
}
void DestroyImmediate(Handle<Component> component) {
    if (Component* c = component.Get()) {
        Engine::Current().DestroyImmediate(*c);
    }
}

// ------------------------------------------------------------------ routines

size_t Engine::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& e) { return !e->stopped; }));
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // From here on the frame must be either destroyed or stored in an entry, or it leaks.
    auto handle = routine.Release();
    if (!handle) {
        return {};
    }
    if (owner.destroyed || !owner.owner || !owner.owner->IsLive()) {
        Log::Warning("a routine cannot start on an inactive or destroyed object");
        handle.destroy();
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++lastRoutineId;
    entry->owner = &owner;
    entry->ownerLife = owner.LifeToken();
    entry->handle = handle;
    RoutineEntry& ref = *entry;
    routines.push_back(std::move(entry));
    const RoutineHandle result{ref.id};
    // The first step runs at once, before the caller has the handle. A routine that finishes here
    // is only marked, and freed by Step.
    if (!ResumeEntry(ref)) {
        ref.stopped = true;
    }
    return result;
}

bool Engine::ResumeEntry(RoutineEntry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    auto& promise = entry.handle.promise();
    if (promise.error) {
        try {
            // The exchange clears the stored error, and rethrowing makes it the current exception
            // for the logging in the handler.
            std::rethrow_exception(std::exchange(promise.error, nullptr));
        } catch (...) {
            // The routine may have destroyed its owner during this step, so the owner is described
            // only if its life token still exists.
            LogCallbackError(entry.owner != nullptr && !entry.ownerLife.expired()
                                 ? DescribeCallback(*entry.owner, "routine")
                                 : std::string("a routine"));
        }
        return false;
    }
    return !entry.handle.done() && !entry.stopped;
}

void Engine::StopRoutine(RoutineHandle routine) {
    for (auto& entry : routines) {
        if (entry->id == routine.id) {
            entry->stopped = true;
        }
    }
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& entry : routines) {
        if (entry->owner == &owner) {
            entry->stopped = true;
        }
    }
}

void Engine::StopRoutinesInTree(const SceneObject& root) {
    for (const auto& component : root.components) {
        StopRoutines(*component);
    }
    for (const auto& child : root.children) {
        StopRoutinesInTree(*child);
    }
}

void Engine::ResumeRoutines() {
    // Routines started during this loop have already run their first step in StartRoutine, so they
    // wait for the next frame.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines[i];
        if (entry.stopped || entry.running) {
            continue;
        }
        if (entry.ownerLife.expired()) {
            entry.stopped = true;
            continue;
        }
        auto& promise = entry.handle.promise();
        // A resumeFrame of 11 is skipped in frame 10; from frame 11 on the wait below decides.
        if (time.frameCount < promise.resumeFrame) {
            continue;
        }
        bool ready = true;
        switch (promise.waitKind) {
            case Routine::WaitKind::Seconds:
                // Measured in scaled time: while timeScale is 0 the clock stands still and the
                // wait does not end.
                ready = time.time >= promise.wakeTime;
                break;
            case Routine::WaitKind::Until:
                // An empty condition counts as fulfilled, so the routine cannot wait on it
                // forever.
                ready = !promise.condition || promise.condition();
                break;
            default:
                break;
        }
        // stopped is tested again because the condition is a callback that may have stopped this
        // routine.
        if (ready && !entry.stopped && !ResumeEntry(entry)) {
            entry.stopped = true;
        }
    }
}

}  // namespace engine
