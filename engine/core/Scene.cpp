/*
 * Gives out handles to a scene's roots and adopts parentless objects, setting the scene pointer
 * that upward walks from descendants end on.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() = default;

std::vector<Handle<SceneObject>> Scene::RootObjects() const {
    std::vector<Handle<SceneObject>> list;
    list.reserve(roots.size());
    for (const auto& root : roots) {
        list.push_back(Handle<SceneObject>(root.get()));
    }
    return list;
}

Handle<SceneObject> Scene::AddRoot(std::unique_ptr<SceneObject> object) {
    // Taken before the move below empties `object`.
    SceneObject* raw = object.get();
    raw->parent = nullptr;
    raw->scene = this;
    roots.push_back(std::move(object));
    SceneObject::NoteHierarchyChange();
    return Handle<SceneObject>(raw);
}

}  // namespace engine
