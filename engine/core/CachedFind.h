#pragma once

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Engine::Current().FindObjectOfType<T>() for something asked every frame: the answer is
// kept and searched for again only once the scene tree has changed (any object made,
// destroyed, moved, switched on or off, any component added or removed), since a search walks
// every object of every scene.
template <class T>
class CachedFind {
  public:
    Handle<T> Get() {
        const std::uint64_t version = SceneObject::HierarchyVersion();
        if (version != searchedAt || (found.Raw() && !found)) {
            found = Engine::Current().FindObjectOfType<T>();
            searchedAt = SceneObject::HierarchyVersion();
        }
        return found;
    }

  private:
    Handle<T> found;
    std::uint64_t searchedAt = UINT64_MAX;
};

}  // namespace engine
