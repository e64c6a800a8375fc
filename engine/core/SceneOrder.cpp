#include "engine/core/SceneOrder.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Where the component's scene ranks: its index among the searched scenes, or SIZE_MAX for the
// scene kept across scene changes; nothing when it is in no loaded scene.
std::optional<size_t> SceneRank(const Component& component) {
    if (!Engine::HasCurrent() || !component.HasOwner()) {
        return std::nullopt;
    }
    const Scene* scene = component.Owner().GetScene();
    if (!scene) {
        return std::nullopt;
    }
    Engine& engine = Engine::Current();
    if (scene == engine.PersistentSceneIfMade()) {
        return SIZE_MAX;
    }
    const size_t found = engine.SearchedSceneIndex(*scene);
    if (found == SIZE_MAX) {
        return std::nullopt;
    }
    return found;
}

std::optional<size_t> ComponentIndex(const SceneObject& owner, const Component& component) {
    for (size_t i = 0; i < owner.ComponentCount(); ++i) {
        if (&owner.ComponentAt(i) == &component) {
            return i;
        }
    }
    return std::nullopt;
}

size_t Depth(const SceneObject* node) {
    size_t depth = 0;
    for (; node->ParentPtr(); node = node->ParentPtr()) {
        ++depth;
    }
    return depth;
}

template <class T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::vector<size_t> SceneOrderKey(const Component& component) {
    const std::optional<size_t> sceneIndex = SceneRank(component);
    if (!sceneIndex) {
        return {};
    }
    const SceneObject& owner = component.Owner();
    // Object steps are counted from 1, so that the 0 before the component's own index sorts
    // an object's components ahead of its children.
    std::vector<size_t> key;
    key.reserve(16);
    for (const SceneObject* node = &owner; node; node = node->ParentPtr()) {
        key.push_back(node->SiblingIndex() + 1);
    }
    key.push_back(*sceneIndex);
    std::reverse(key.begin(), key.end());
    key.push_back(0);
    if (const std::optional<size_t> index = ComponentIndex(owner, component)) {
        key.push_back(*index);
    }
    return key;
}

std::optional<int> CompareSceneOrder(const Component& a, const Component& b) {
    const std::optional<size_t> sceneA = SceneRank(a);
    const std::optional<size_t> sceneB = SceneRank(b);
    if (!sceneA || !sceneB) {
        return std::nullopt;
    }
    if (*sceneA != *sceneB) {
        return Compare(*sceneA, *sceneB);
    }
    const SceneObject* x = &a.Owner();
    const SceneObject* y = &b.Owner();
    if (x == y) {
        return Compare(ComponentIndex(*x, a), ComponentIndex(*y, b));
    }
    // Up to the same depth: an object's components come before its children's.
    size_t depthX = Depth(x);
    size_t depthY = Depth(y);
    for (; depthX > depthY; --depthX) {
        x = x->ParentPtr();
        if (x == y) {
            return 1;
        }
    }
    for (; depthY > depthX; --depthY) {
        y = y->ParentPtr();
        if (y == x) {
            return -1;
        }
    }
    // Then up to the children of one parent (or two roots of the scene).
    while (x->ParentPtr() != y->ParentPtr()) {
        x = x->ParentPtr();
        y = y->ParentPtr();
    }
    return Compare(x->SiblingIndex(), y->SiblingIndex());
}

bool HasSceneOrder(const Component& component) {
    return SceneRank(component).has_value();
}

}  // namespace engine
