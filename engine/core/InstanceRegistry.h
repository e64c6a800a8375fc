#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// Every existing instance of a class, in the order they were made, so that frequent
// queries (the current event system, the main camera, the root canvases) look at a handful
// of candidates instead of searching every scene. Instances add themselves in their
// constructor and remove themselves in their destructor, whatever their subclasses do; the
// queries filter (active, enabled, in the current engine's scenes) and order by
// SceneOrderKey.
template <class T>
class InstanceRegistry {
  public:
    static void Add(T* instance) { Instances().push_back(instance); }
    static void Remove(T* instance) {
        auto& list = Instances();
        list.erase(std::remove(list.begin(), list.end(), instance), list.end());
    }
    static const std::vector<T*>& All() { return Instances(); }

  private:
    static std::vector<T*>& Instances() {
        static std::vector<T*> instances;
        return instances;
    }
};

}  // namespace engine
