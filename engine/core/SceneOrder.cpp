#include "engine/core/SceneOrder.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::vector<size_t> SceneOrderKey(const Component& component) {
    if (!Engine::HasCurrent() || !component.HasOwner()) {
        return {};
    }
    const SceneObject& owner = component.Owner();
    const Scene* scene = owner.GetScene();
    if (!scene) {
        return {};
    }
    Engine& engine = Engine::Current();
    const size_t found = engine.SearchedSceneIndex(*scene);
    // Objects kept across scene changes rank after every loaded scene.
    const bool persistent = scene == engine.PersistentSceneIfMade();
    if (found == SIZE_MAX && !persistent) {
        return {};
    }
    const size_t sceneIndex = persistent ? SIZE_MAX : found;
    // Object steps are counted from 1, so that the 0 before the component's own index sorts
    // an object's components ahead of its children.
    std::vector<size_t> key;
    key.reserve(16);
    for (const SceneObject* node = &owner; node; node = node->ParentPtr()) {
        key.push_back(node->SiblingIndex() + 1);
    }
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    key.push_back(0);
    for (size_t i = 0; i < owner.ComponentCount(); ++i) {
        if (&owner.ComponentAt(i) == &component) {
            key.push_back(i);
            break;
        }
    }
    return key;
}

}  // namespace engine
