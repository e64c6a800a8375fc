#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A deep copy of an object with its children and components, outside any scene.
// Components are made fresh and given the original's editor-set fields; references to
// objects and components inside the copied hierarchy point into the copy, references to
// anything outside stay as they are, and assets are shared.
std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

// Instantiates a copy under parent (keeping the original's local placement), or at the
// root of the active scene (at the original's world placement). Creation and enable
// steps of the copy's components run before this returns.
Handle<SceneObject> Instantiate(const SceneObject& original, Handle<SceneObject> parent = nullptr);
Handle<SceneObject> Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, Handle<SceneObject> parent = nullptr);

// Instantiates the component's object and returns the matching component of the copy.
template <class T>
Handle<T> Instantiate(const T& original, Handle<SceneObject> parent = nullptr) {
    const SceneObject& owner = original.Owner();
    size_t index = 0;
    while (&owner.ComponentAt(index) != &original) {
        ++index;
    }
    Handle<SceneObject> copy = Instantiate(owner, parent);
    return Handle<T>(dynamic_cast<T*>(&copy->ComponentAt(index)));
}

// Places a detached object (a clone, a loaded prefab) under parent or at the root of the
// active scene, and runs its life cycle if it is now active in a scene.
Handle<SceneObject> Attach(std::unique_ptr<SceneObject> object, Handle<SceneObject> parent);

}  // namespace engine
