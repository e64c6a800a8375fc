/*
 * Keeps a tree in which a node is owned by its parent's child list or a scene's root list, and
 * works out world placement by walking up that tree on each call, caching nothing. Only a root
 * carries the scene pointer, so scene lookups climb to the top. SetActive and SetParent compare
 * IsLive before and after their change and call the engine's Activate or Deactivate only when it
 * flipped. Adopting a detached child runs no life cycle, so RunActivation has to follow once the
 * tree hangs in a scene.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components, so that nothing outlives what it hangs on.
    children.clear();
    components.clear();
}

Handle<SceneObject> SceneObject::Create(std::string name, Handle<SceneObject> parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = object.get();
    // An empty parent handle falls through to the active scene, so that path needs a running
    // engine.
    if (SceneObject* p = parent.Get()) {
        raw->parent = p;
        p->children.push_back(std::move(object));
        NoteHierarchyChange();
    } else {
        Engine::Current().ActiveScene().AddRoot(std::move(object));
    }
    return Handle<SceneObject>(raw);
}

void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        throw std::out_of_range("layer " + std::to_string(value) + " is outside 0..31");
    }
    layer = value;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* node = this; node; node = node->parent) {
        if (!node->activeSelf) {
            return false;
        }
    }
    return true;
}

// An active object in a detached tree is still not live, because its root has no scene.
bool SceneObject::IsLive() const {
    return ActiveInHierarchy() && GetScene() != nullptr;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* node = this;
    while (node->parent) {
        node = node->parent;
    }
    return node->scene;
}

SceneObject& SceneObject::Root() {
    SceneObject* node = this;
    while (node->parent) {
        node = node->parent;
    }
    return *node;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    // Under an inactive parent the flag changes but both readings are false, so the engine is not
    // called; the object goes live later, with its parent.
    const bool wasLive = IsLive();
    activeSelf = active;
    NoteHierarchyChange();
    const bool nowLive = IsLive();
    if (wasLive && !nowLive) {
        Engine::Current().Deactivate(*this);
    } else if (!wasLive && nowLive) {
        Engine::Current().Activate(*this);
    }
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* node = this; node; node = node->parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// Unlinks the object and passes its ownership to the caller, who must store it or the object dies.
// Gives an empty pointer when neither a parent nor a scene owns it.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto take = [this](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(),
                               [this](const auto& child) { return child.get() == this; });
        if (it == list.end()) {
            return std::unique_ptr<SceneObject>();
        }
        // Moved out first, since erasing a filled slot would destroy this object.
        auto holder = std::move(*it);
        list.erase(it);
        return holder;
    };
    std::unique_ptr<SceneObject> holder;
    if (parent) {
        holder = take(parent->children);
        parent = nullptr;
    } else if (scene) {
        holder = take(scene->roots);
        scene = nullptr;
    }
    NoteHierarchyChange();
    return holder;
}

void SceneObject::SetParent(Handle<SceneObject> newParentHandle, bool worldPositionStays) {
    SceneObject* newParent = newParentHandle.Get();
    if (newParent == parent) {
        return;
    }
    // IsChildOf counts the object itself, so parenting an object to itself is refused here too.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: '" + name + "' cannot become a child of its own descendant");
        return;
    }
    // Runs while the old links still stand, so components can still reach the parent they are
    // leaving.
    for (size_t i = 0; i < components.size(); ++i) {
        components[i]->OnBeforeParentChange();
    }
    // Liveness, scene and world placement all depend on the old parent chain, so they must be read
    // before the detach cuts it.
    const bool wasLive = IsLive();
    Scene* oldScene = GetScene();
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    std::unique_ptr<SceneObject> holder = DetachFromOwner();
    if (!holder) {
        throw std::logic_error("SetParent: '" + name + "' is not owned by a scene or an object");
    }
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(std::move(holder));
    } else {
        // A child leaving a tree that is in no scene has no old scene to stay in, so it becomes a
        // root of the active one.
        Scene* target = oldScene ? oldScene : &Engine::Current().ActiveScene();
        scene = target;
        target->roots.push_back(std::move(holder));
    }
    NoteHierarchyChange();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Divides the new parent's scale out per axis: world scale 2 under a parent scale of 4
        // gives local 0.5, which multiplies back to 2. A parent axis of 0 gives 0 instead of a
        // division by zero.
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                      divide(worldScale.z, parentScale.z)};
    }

    const bool nowLive = IsLive();
    if (wasLive && !nowLive) {
        Engine::Current().Deactivate(*this);
    } else if (!wasLive && nowLive) {
        Engine::Current().Activate(*this);
    }
}

size_t SceneObject::SiblingIndex() const {
    // With no owner the search runs over the object's own children, which never hold it, so the
    // result is 0.
    const auto& list = parent ? parent->children : (scene ? scene->roots : children);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto* list = parent ? &parent->children : (scene ? &scene->roots : nullptr);
    if (!list) {
        return;
    }
    const size_t from = SiblingIndex();
    auto holder = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    // The limit is the size after removal. Moving A to 2 in A, B, C leaves B, C with size 2, so A
    // is inserted at the end.
    index = std::min(index, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(holder));
    NoteHierarchyChange();
}

void SceneObject::SetAsLastSibling() {
    // The cast gives the largest size_t, which SetSiblingIndex cuts down to the end of the list.
    SetSiblingIndex(static_cast<size_t>(-1));
}
void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes one name per step and follows the first child that matches, without going back to try a
// later sibling of the same name. "Body/Wheel" finds Body, then looks for Wheel among its
// children. An empty path gives this object.
Handle<SceneObject> SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const auto& child : node->children) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        node = next;
    }
    return Handle<SceneObject>(const_cast<SceneObject*>(node));
}

// ------------------------------------------------------------------ placement

Vector3 SceneObject::LocalEulerAngles() const {
    return Math::ToEuler(localRotation);
}
void SceneObject::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation = Math::Euler(degrees);
    NotePlacementChange();
}

Vector3 SceneObject::Position() const {
    if (!parent) {
        return localPosition;
    }
    // The 1 in w lets the parent's translation apply to the point.
    return Vector3(parent->LocalToWorldMatrix() * Vector4(localPosition, 1.0f));
}

void SceneObject::SetPosition(const Vector3& world) {
    localPosition = parent ? Vector3(parent->WorldToLocalMatrix() * Vector4(world, 1.0f)) : world;
    NotePlacementChange();
}

Quaternion SceneObject::Rotation() const {
    // Parent first, then local: the order matters for quaternions, and SetRotation undoes it by
    // multiplying with the parent's inverse on the left. Normalizing keeps rounding errors from
    // building up along the chain.
    return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

void SceneObject::SetRotation(const Quaternion& world) {
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
    NotePlacementChange();
}

Vector3 SceneObject::EulerAngles() const {
    return Math::ToEuler(Rotation());
}
void SceneObject::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Math::Euler(degrees));
}

Vector3 SceneObject::LossyScale() const {
    // Multiplied axis by axis up the chain: a local x of 3 under a parent x of 2 gives 6.
    return parent ? parent->LossyScale() * localScale : localScale;
}

void SceneObject::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4 SceneObject::LocalMatrix() const {
    return Math::TRS(localPosition, localRotation, localScale);
}

Matrix4 SceneObject::LocalToWorldMatrix() const {
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Matrix4 SceneObject::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 SceneObject::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 SceneObject::TransformDirection(const Vector3& local) const {
    // Only the rotation is applied, so position and scale have no effect and the vector keeps its
    // length.
    return Rotation() * local;
}

// ------------------------------------------------------------------ components

void SceneObject::AdoptDetachedChild(std::unique_ptr<SceneObject> child) {
    // Only roots carry a scene pointer; as a child, the object finds its scene through its parent.
    child->scene = nullptr;
    child->parent = this;
    children.push_back(std::move(child));
    NoteHierarchyChange();
}

void SceneObject::RunActivation() {
    if (IsLive()) {
        Engine::Current().Activate(*this);
    }
}

Component& SceneObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Set before the engine wakes the component, whose GetComponent calls go through its owner.
    added.owner = this;
    components.push_back(std::move(component));
    NoteHierarchyChange();
    // On an object that is not live the component is only stored, and the engine is not told here.
    if (IsLive()) {
        Engine::Current().AwakeAndEnable(added);
    }
    return added;
}

}  // namespace engine
