#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

enum class LoadSceneMode {
    Single,    // the loaded scenes are unloaded (not the persistent one); the new one is active
    Additive,  // added beside the loaded scenes; the active scene stays
};

// An asynchronous scene load. It completes on a later frame than the one it was asked in:
// IsDone is false until then, also when the load fails (Succeeded tells).
class SceneLoadOperation {
  public:
    using Callback = std::function<void(SceneLoadOperation&)>;

    SceneLoadOperation(int buildIndex, LoadSceneMode mode) : buildIndex(buildIndex), mode(mode) {}

    int BuildIndex() const { return buildIndex; }
    LoadSceneMode Mode() const { return mode; }
    bool IsDone() const { return done; }
    // The share of the scene's assets loaded so far (0..1); 1 once done.
    float Progress() const { return done ? 1.0f : progress; }
    void SetProgress(float value) { progress = value; }
    // Done, and the scene is loaded (a missing or broken scene file completes unsucceeded).
    bool Succeeded() const { return succeeded; }

    // Runs when the load completes; at once when it already has.
    void OnCompleted(Callback callback);

    // Called by the scene loader.
    void Complete(bool success);

    // The assets loaded ahead of the scene stay held by the operation, so that nothing
    // unloads them before the scene's own code asks for them; release them once it has.
    void Hold(std::shared_ptr<Asset> asset) { held.push_back(std::move(asset)); }
    size_t HeldCount() const { return held.size(); }
    void ReleaseHeldAssets() { held.clear(); }

  private:
    int buildIndex;
    LoadSceneMode mode;
    bool done = false;
    bool succeeded = false;
    float progress = 0.0f;
    std::vector<Callback> callbacks;
    std::vector<std::shared_ptr<Asset>> held;
};

}  // namespace engine
