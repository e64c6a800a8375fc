#include "engine/scenes/SceneLoader.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string SceneName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SceneLoader::SceneLoader(Engine& engine, bool betweenFrames)
    : engine(engine),
      lastEndedFrame(betweenFrames ? engine.Clock().frameCount : engine.Clock().frameCount - 1) {}

SceneLoader::~SceneLoader() = default;

bool SceneLoader::InFrame() const {
    // Engine::Step counts the frame before anything else runs.
    return engine.Clock().frameCount != lastEndedFrame;
}

bool SceneLoader::ValidIndex(int buildIndex) const {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList.size()) {
        Log::Error("SceneManager: no scene has build index " + std::to_string(buildIndex) +
                   " (the build list has " + std::to_string(buildList.size()) + ")");
        return false;
    }
    return true;
}

std::optional<SceneRoots> SceneLoader::Read(int buildIndex) const {
    const std::string& path = buildList[static_cast<size_t>(buildIndex)];
    std::optional<SceneRoots> roots;
    // A scene that cannot be read is not loaded; the error names it (the engine's rule).
    RunGuarded([&] { roots = ReadScene(path); }, [&] { return "loading the scene " + path; });
    return roots;
}

Scene& SceneLoader::Create(int buildIndex) {
    return engine.CreateScene(SceneName(buildList[static_cast<size_t>(buildIndex)]), buildIndex);
}

void SceneLoader::Populate(Scene& scene, SceneRoots roots) {
    // Every root is in the scene before the first Awake, so Awake can find the others.
    std::vector<Handle<SceneObject>> added;
    for (auto& root : roots) {
        added.push_back(scene.AddRoot(std::move(root)));
    }
    for (auto& root : added) {
        if (SceneObject* object = root.Get()) {
            object->RunActivation();
        }
    }
}

void SceneLoader::Add(int buildIndex, SceneRoots roots) {
    Populate(Create(buildIndex), std::move(roots));
}

void SceneLoader::Replace(int buildIndex, SceneRoots roots) {
    // The new scene is active first, so the engine makes no placeholder scene meanwhile.
    Scene& fresh = Create(buildIndex);
    engine.SetActiveScene(fresh);
    for (Scene* scene : engine.LoadedScenes()) {
        // OnDestroy of one scene's objects may have unloaded another already.
        if (scene != &fresh && IsLoaded(*scene)) {
            engine.UnloadScene(*scene);
        }
    }
    Populate(fresh, std::move(roots));
}

bool SceneLoader::IsLoaded(const Scene& scene) const {
    const auto loaded = engine.LoadedScenes();
    return std::find(loaded.begin(), loaded.end(), &scene) != loaded.end();
}

bool SceneLoader::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!ValidIndex(buildIndex)) {
        return false;
    }
    auto roots = Read(buildIndex);
    if (!roots) {
        return false;
    }
    if (mode == LoadSceneMode::Additive) {
        Add(buildIndex, std::move(*roots));
    } else if (InFrame()) {
        deferred.push_back({Deferred::Kind::Single, buildIndex, std::move(*roots), nullptr});
    } else {
        Replace(buildIndex, std::move(*roots));
    }
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex,
                                                                LoadSceneMode mode) {
    auto operation = std::make_shared<SceneLoadOperation>(buildIndex, mode);
    asyncLoads.push_back({operation, engine.Clock().frameCount});
    return operation;
}

bool SceneLoader::UnloadScene(Scene& scene) {
    if (!IsLoaded(scene)) {
        Log::Error("SceneManager: the scene '" + scene.Name() + "' is not loaded");
        return false;
    }
    if (InFrame()) {
        deferred.push_back({Deferred::Kind::Unload, scene.BuildIndex(), {}, &scene});
    } else {
        engine.UnloadScene(scene);
    }
    return true;
}

void SceneLoader::FrameEnd() {
    // Work asked for while this runs waits for the next frame's end.
    auto work = std::exchange(deferred, {});
    // Unloads first: they name scenes that existed when asked, and no scene made here
    // (which could reuse a freed scene's address) may be taken for one of them.
    for (auto& entry : work) {
        if (entry.kind == Deferred::Kind::Unload && IsLoaded(*entry.scene)) {
            engine.UnloadScene(*entry.scene);
        }
    }
    for (auto& entry : work) {
        if (entry.kind == Deferred::Kind::Single) {
            Replace(entry.buildIndex, std::move(entry.roots));
        }
    }

    const std::int64_t frame = engine.Clock().frameCount;
    std::vector<AsyncLoad> ready;
    std::erase_if(asyncLoads, [&](AsyncLoad& load) {
        if (load.askedFrame < frame) {
            ready.push_back(std::move(load));
            return true;
        }
        return false;
    });
    for (auto& load : ready) {
        SceneLoadOperation& operation = *load.operation;
        const int index = operation.BuildIndex();
        std::optional<SceneRoots> roots;
        if (ValidIndex(index)) {
            roots = Read(index);
        }
        if (roots) {
            if (operation.Mode() == LoadSceneMode::Additive) {
                Add(index, std::move(*roots));
            } else {
                Replace(index, std::move(*roots));
            }
        }
        operation.Complete(roots.has_value());
    }
    lastEndedFrame = frame;
}

}  // namespace engine
