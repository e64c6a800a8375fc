#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scenes/SceneLoadOperation.h"
#include "engine/scenes/SceneLoader.h"

namespace engine {

// Scene loading by build index for the running engine. The build list names the scene files
// by resource path: index 0 is the splash scene, 1 the main scene. The calls go to the
// engine's SceneLoader (see there for when loads happen); Install adds it, and the first
// call adds it when it is missing.
class SceneManager {
  public:
    // The engine's scene loader, added when missing. Install before stepping the engine.
    static SceneLoader& Install(Engine& engine);

    static void SetBuildList(std::vector<std::string> scenePaths);
    static const std::vector<std::string>& BuildList();
    static int SceneCountInBuildSettings();

    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single,
        std::vector<std::string> extraAssets = {});
    static bool UnloadScene(int buildIndex);
    static bool UnloadScene(Scene& scene);

    static Scene& GetActiveScene();
    // False (and no change) for a scene that is not loaded or is the persistent one.
    static bool SetActiveScene(Scene& scene);
    // The loaded scenes in load order, without the persistent one.
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByBuildIndex(int buildIndex);

  private:
    static SceneLoader& Loader();
};

}  // namespace engine
