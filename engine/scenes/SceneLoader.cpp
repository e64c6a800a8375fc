#include "engine/scenes/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/AssetFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideAnswers.h"

namespace engine {

namespace {

std::string SceneName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every {"asset": path} the scene file names, once each, in file order.
void CollectAssetPaths(const nlohmann::json& json, std::vector<std::string>& paths,
                       std::set<std::string>& seen) {
    if (json.is_object()) {
        const auto asset = json.find("asset");
        if (asset != json.end() && asset->is_string() && json.size() == 1) {
            if (seen.insert(asset->get<std::string>()).second) {
                paths.push_back(asset->get<std::string>());
            }
            return;
        }
        for (const auto& [key, value] : json.items()) {
            CollectAssetPaths(value, paths, seen);
        }
    } else if (json.is_array()) {
        for (const auto& value : json) {
            CollectAssetPaths(value, paths, seen);
        }
    }
}

std::vector<std::string> SceneAssetPaths(const std::string& scenePath) {
    std::vector<std::string> paths;
    std::string error;
    const auto file = Resources::FilePath(scenePath, SCENE_EXTENSION, error);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        return paths;  // the build of the scene reports the problem
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The asset reader's own limits: the walk below recurses as deep as the file nests.
    const auto json = ParseJsonText(text, error);
    if (!json) {
        return paths;  // likewise
    }
    std::set<std::string> seen;
    CollectAssetPaths(*json, paths, seen);
    return paths;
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
    if (!roots) {
        // The build list holds the scenes the game is made of: without one, it cannot go on.
        engine.RequestQuit(
            1, "cannot load the scene file " + path + SCENE_EXTENSION + " (see the errors above)");
    }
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

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(
    int buildIndex, LoadSceneMode mode, std::vector<std::string> extraAssets) {
    auto operation = std::make_shared<SceneLoadOperation>(buildIndex, mode);
    AsyncLoad load{operation, engine.Clock().frameCount, engine.Clock().unscaledTime, {}, 0};
    if (buildIndex >= 0 && static_cast<size_t>(buildIndex) < buildList.size()) {
        load.pending = SceneAssetPaths(buildList[static_cast<size_t>(buildIndex)]);
    }
    load.pending.insert(load.pending.end(), extraAssets.begin(), extraAssets.end());
    load.total = load.pending.size();
    // Loaded from the back: keep the file order.
    std::reverse(load.pending.begin(), load.pending.end());
    asyncLoads.push_back(std::move(load));
    return operation;
}

bool SceneLoader::Preload(AsyncLoad& load) {
    using Clock = std::chrono::steady_clock;
    size_t loaded = 0;
    auto loadOne = [&] {
        const std::string path = std::move(load.pending.back());
        load.pending.pop_back();
        ++loaded;
        // A missing asset is reported when the scene is built; here it is only not held.
        std::string error;
        if (auto asset = Resources::LoadForReference(path, typeid(Asset), error)) {
            load.operation->Hold(std::move(asset));
        }
    };
    // How far a frame gets depends on the real clock: a session record keeps the count, and
    // a replay loads as many.
    const std::string count = AskOutside("preloaded", [&] {
        const auto start = Clock::now();
        while (!load.pending.empty()) {
            const double spent =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (loaded > 0 && spent >= frameBudgetMilliseconds) {
                break;
            }
            loadOne();
        }
        return std::to_string(loaded);
    });
    const size_t wanted = std::strtoull(count.c_str(), nullptr, 10);
    while (loaded < wanted && !load.pending.empty()) {
        loadOne();
    }
    const size_t done = load.total - load.pending.size();
    load.operation->SetProgress(
        load.total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(load.total));
    return load.pending.empty();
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
    const double now = engine.Clock().unscaledTime;
    std::vector<AsyncLoad> ready;
    std::erase_if(asyncLoads, [&](AsyncLoad& load) {
        if (load.askedFrame >= frame) {
            return false;
        }
        const bool preloaded = Preload(load);
        if (preloaded && now - load.askedTime >= minimumAsyncLoadTime) {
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
