#pragma once

#include <functional>
#include <vector>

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
    // 0 until the load has run, then 1.
    float Progress() const { return done ? 1.0f : 0.0f; }
    // Done, and the scene is loaded (a missing or broken scene file completes unsucceeded).
    bool Succeeded() const { return succeeded; }

    // Runs when the load completes; at once when it already has.
    void OnCompleted(Callback callback);

    // Called by the scene loader.
    void Complete(bool success);

  private:
    int buildIndex;
    LoadSceneMode mode;
    bool done = false;
    bool succeeded = false;
    std::vector<Callback> callbacks;
};

}  // namespace engine
