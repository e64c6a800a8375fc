#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/scenes/SceneLoadOperation.h"

namespace engine {

// Loads and unloads scenes by build index from scene files under the content root
// (README.md of engine/assets). An engine system: it carries out deferred work at the end
// of a frame. SceneManager is the static face of the engine's scene loader.
//
// Timing:
//   - Additive LoadScene builds and adds the scene at once (Awake and OnEnable run before
//     it returns), like Instantiate.
//   - Single LoadScene and UnloadScene act at once between frames. Asked during a frame
//     they wait for its end (after end-of-frame destruction), so that the component that
//     asked is not destroyed under its own feet, and so that the old scenes are gone
//     before the new one awakes.
//     Deferred unloads run before deferred loads.
//   - LoadSceneAsync first loads the assets the scene file names (and the extra resource
//     paths given), a few milliseconds' worth at the end of each frame, then builds the scene
//     at the end of a later frame; it never completes in the frame it was asked in, nor
//     before the minimum load time (game time) has passed.
// A scene whose file is missing or broken is not loaded: errors are logged and the loaded
// scenes stay as they are.
class SceneLoader final : public EngineSystem {
  public:
    // betweenFrames: the loader is made outside Engine::Step (the normal case).
    explicit SceneLoader(Engine& engine, bool betweenFrames = true);
    ~SceneLoader() override;

    void SetBuildList(std::vector<std::string> scenePaths) { buildList = std::move(scenePaths); }
    const std::vector<std::string>& BuildList() const { return buildList; }

    bool LoadScene(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode,
                                                       std::vector<std::string> extraAssets = {});
    // Asynchronous loads take at least this long (seconds of unscaled game time): a slow
    // device, for trying out what waits on a load.
    void SetMinimumAsyncLoadTime(float seconds) { minimumAsyncLoadTime = seconds; }
    // Real milliseconds of asset loading per frame for asynchronous loads.
    void SetAsyncFrameBudget(double milliseconds) { frameBudgetMilliseconds = milliseconds; }
    // False when the scene is not among the loaded scenes (the persistent one never is).
    bool UnloadScene(Scene& scene);
    bool IsLoaded(const Scene& scene) const;

    void FrameEnd() override;

  private:
    struct Deferred {
        enum class Kind { Single, Unload } kind;
        int buildIndex = -1;
        SceneRoots roots;        // Single: built when asked
        Scene* scene = nullptr;  // Unload
    };
    struct AsyncLoad {
        std::shared_ptr<SceneLoadOperation> operation;
        std::int64_t askedFrame = 0;
        double askedTime = 0.0;
        std::vector<std::string> pending;  // resource paths still to load, in order
        size_t total = 0;
    };
    // Loads pending assets within the frame budget; true when none is left.
    bool Preload(AsyncLoad& load);

    bool InFrame() const;
    bool ValidIndex(int buildIndex) const;
    std::optional<SceneRoots> Read(int buildIndex) const;
    Scene& Create(int buildIndex);
    void Populate(Scene& scene, SceneRoots roots);
    void Add(int buildIndex, SceneRoots roots);
    void Replace(int buildIndex, SceneRoots roots);

    Engine& engine;
    std::vector<std::string> buildList;
    std::vector<Deferred> deferred;
    std::vector<AsyncLoad> asyncLoads;
    std::int64_t lastEndedFrame = 0;
    float minimumAsyncLoadTime = 0.0f;
    double frameBudgetMilliseconds = 2.0;
};

}  // namespace engine
