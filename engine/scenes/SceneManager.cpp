/*
 * Passes static scene calls on to the current engine. Loading, unloading and the build list go
 * through the engine's SceneLoader, while the active scene, the scene count and lookups come
 * straight from the engine. No state is kept here: the loader is looked up among the engine's
 * systems on each call, so a change of the current engine takes effect at once.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/core/Log.h"

namespace engine {

// A second call returns the loader already there, with its build list. A new one takes the current
// frame as already ended, so a load asked for before the next step acts at once.
SceneLoader& SceneManager::Install(Engine& engine) {
    if (auto* loader = engine.GetSystem<SceneLoader>()) {
        return *loader;
    }
    return static_cast<SceneLoader&>(engine.AddSystem(std::make_unique<SceneLoader>(engine)));
}

// At frame count 0 the new loader acts at once. At 5 it takes 4 as the last ended frame, so single
// loads and unloads wait until its first FrameEnd.
SceneLoader& SceneManager::Loader() {
    Engine& engine = Engine::Current();
    if (auto* loader = engine.GetSystem<SceneLoader>()) {
        return *loader;
    }
    // Made on first use: it cannot tell whether a frame is running, so after the first frame
    // it assumes one is and defers (always safe).
    return static_cast<SceneLoader&>(
        engine.AddSystem(std::make_unique<SceneLoader>(engine, engine.Clock().frameCount == 0)));
}

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) {
    Loader().SetBuildList(std::move(scenePaths));
}

const std::vector<std::string>& SceneManager::BuildList() {
    return Loader().BuildList();
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(BuildList().size());
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return Loader().LoadScene(buildIndex, mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(
    int buildIndex, LoadSceneMode mode, std::vector<std::string> extraAssets) {
    return Loader().LoadSceneAsync(buildIndex, mode, std::move(extraAssets));
}

// The index is resolved now, not at the frame's end, so a deferred unload is tied to the scene
// found here.
bool SceneManager::UnloadScene(int buildIndex) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene) {
        Log::Error("SceneManager: no loaded scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return Loader().UnloadScene(*scene);
}

bool SceneManager::UnloadScene(Scene& scene) {
    return Loader().UnloadScene(scene);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().ActiveScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!Loader().IsLoaded(scene)) {
        Log::Error("SceneManager: cannot make '" + scene.Name() + "' active: it is not loaded");
        return false;
    }
    Engine::Current().SetActiveScene(scene);
    return true;
}

int SceneManager::SceneCount() {
    return static_cast<int>(Engine::Current().LoadedScenes().size());
}

// The index is a position among the loaded scenes, not a build index. A scene whose unload is
// deferred still holds its place until the frame ends.
Scene* SceneManager::GetSceneAt(int index) {
    const auto scenes = Engine::Current().LoadedScenes();
    if (index < 0 || static_cast<size_t>(index) >= scenes.size()) {
        return nullptr;
    }
    return scenes[static_cast<size_t>(index)];
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    return Engine::Current().FindScene(buildIndex);
}

}  // namespace engine
