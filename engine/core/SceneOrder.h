#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// Where a component stands in the order the scene searches (FindObjectsOfType) visit it:
// scenes in load order (DontDestroyOnLoad among them), objects depth first, an object's components
// before its children's, components in their order on the object. Keys compare with <. Empty when
// the component is in no loaded scene of the current engine (a prefab template, a detached object).
std::vector<size_t> SceneOrderKey(const Component& component);

// The same order without building keys (no allocation, for per-frame searches): negative when
// a comes first, 0 for the same place, positive when b does; nothing when either has no key.
std::optional<int> CompareSceneOrder(const Component& a, const Component& b);
// The component has a key (it is in a loaded scene of the current engine).
bool HasSceneOrder(const Component& component);

}  // namespace engine
