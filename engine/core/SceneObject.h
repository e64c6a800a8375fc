#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Engine;

// A node of a scene: a name, a layer, an active flag, a placement relative to its parent,
// its components and its children. Scenes own their root objects, objects own their
// children and components; everything else refers to them through handles.
// An object outside any scene (a prefab's template) is never awoken or updated.
class SceneObject final : public Object {
  public:
    explicit SceneObject(std::string name = "New Object");
    ~SceneObject() override;

    // A new active object at the origin, in the active scene of the running engine, or
    // under parent when one is given (keeping local placement at identity).
    static Handle<SceneObject> Create(std::string name = "New Object",
                                      Handle<SceneObject> parent = nullptr);

    Handle<SceneObject> Self() { return Handle<SceneObject>(this); }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value);

    // Activation: the own flag, and whether it and all its parents are active.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // The scene that holds the object's root; nullptr for objects outside any scene.
    Scene* GetScene() const;

    // Hierarchy.
    Handle<SceneObject> Parent() const { return Handle<SceneObject>(parent); }
    SceneObject* ParentPtr() const { return parent; }
    // Reparents; with worldPositionStays the world placement is kept, otherwise the
    // local one. A null parent moves the object to the root of its scene.
    void SetParent(Handle<SceneObject> newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children.size(); }
    SceneObject& Child(size_t index) const { return *children.at(index); }
    Handle<SceneObject> GetChild(size_t index) const {
        return Handle<SceneObject>(children.at(index).get());
    }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by a path of names ("Body/Wheel"); empty when missing.
    Handle<SceneObject> Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    SceneObject& Root();

    // Placement. Rotations are quaternions; Euler angles are degrees applied z, x, y and
    // read back in 0..360.
    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& value) {
        localPosition = value;
        NotePlacementChange();
    }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& value) {
        localRotation = glm::normalize(value);
        NotePlacementChange();
    }
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& value) {
        localScale = value;
        NotePlacementChange();
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // World scale, ignoring skew from rotated parents.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

    // Components.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args);
    // Adds a component made elsewhere (content loading) and runs its life cycle.
    Component& AddComponentInstance(std::unique_ptr<Component> component);
    // For building detached hierarchies (clones, content loading): takes a detached
    // object as the last child, running no life cycle. Attach() runs it afterwards.
    void AdoptDetachedChild(std::unique_ptr<SceneObject> child);
    // Runs Awake and OnEnable for a freshly attached subtree that is live.
    void RunActivation();
    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    // Depth first, this object included.
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Handle<T> GetComponentInParent() const;
    size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(size_t index) const { return *components.at(index); }

    // Grows with every change to what hangs where: parents, sibling order, activation,
    // components added, removed or switched, scenes made or dropped. What is worked out
    // from the tree and kept (UI layout, draw lists) is kept under the version it was made at.
    static std::uint64_t HierarchyVersion() { return hierarchyVersion; }
    // Grows with every move, turn or scaling of a UI element (an object its RectTransform
    // marked): what is worked out from where the UI stands on the screen (the pointer's hit)
    // is kept under it. An object without a RectTransform between UI elements is not
    // followed.
    static std::uint64_t UiPlacementVersion() { return uiPlacementVersion; }
    void MarkUiElement() { uiElement = true; }

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    // Whether components here run their life cycle (active and in a scene).
    bool IsLive() const;
    std::unique_ptr<SceneObject> DetachFromOwner();

    std::string name;
    int layer = 0;
    bool activeSelf = true;
    bool uiElement = false;
    Vector3 localPosition{0.0f};
    Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale{1.0f};
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;  // set on roots only
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;

    static void NoteHierarchyChange() { ++hierarchyVersion; }
    static inline std::uint64_t hierarchyVersion = 0;
    void NotePlacementChange() {
        if (uiElement) {
            ++uiPlacementVersion;
        }
    }
    static inline std::uint64_t uiPlacementVersion = 0;
};

// ------------------------------------------------------------------ templates

template <class T, class... Args>
Handle<T> SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponentInstance(std::move(component));
    return Handle<T>(raw);
}

template <class T>
Handle<T> SceneObject::GetComponent() const {
    for (const auto& component : components) {
        if (auto* typed = ComponentAs<T>(component.get())) {
            return Handle<T>(typed);
        }
    }
    return nullptr;
}

template <class T>
std::vector<Handle<T>> SceneObject::GetComponents() const {
    std::vector<Handle<T>> found;
    for (const auto& component : components) {
        if (auto* typed = ComponentAs<T>(component.get())) {
            found.push_back(Handle<T>(typed));
        }
    }
    return found;
}

template <class T>
Handle<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    if (auto own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children) {
        if (auto found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<Handle<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Handle<T>> found;
    if (!includeInactive && !ActiveInHierarchy()) {
        return found;
    }
    auto own = GetComponents<T>();
    found.insert(found.end(), own.begin(), own.end());
    for (const auto& child : children) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class T>
Handle<T> SceneObject::GetComponentInParent() const {
    for (const SceneObject* node = this; node; node = node->parent) {
        if (auto found = node->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
Handle<T> Component::GetComponent() const {
    return owner->GetComponent<T>();
}

template <class T>
Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
