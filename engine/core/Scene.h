#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A loaded scene: a named list of root objects. The engine owns its scenes.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    bool IsLoaded() const { return loaded; }

    size_t RootCount() const { return roots.size(); }
    SceneObject& Root(size_t index) const { return *roots.at(index); }
    std::vector<Handle<SceneObject>> RootObjects() const;

    // Adds a root object that lived outside any scene (a fresh clone, a loaded object).
    Handle<SceneObject> AddRoot(std::unique_ptr<SceneObject> object);

  private:
    friend class Engine;
    friend class SceneObject;

    std::string name;
    int buildIndex;
    bool loaded = true;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace engine
