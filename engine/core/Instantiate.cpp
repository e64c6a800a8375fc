/*
 * Clones an object tree by first building all its objects and components, then copying the
 * component fields through an in-memory JSON form. References are written as numbers into a
 * CloneMap, so a link inside the tree lands on the matching copy, while links to outside objects
 * and to assets keep their original destination. The copy stays detached until Place gives it an
 * owner, and RunActivation comes last, once the name, transform and fields are set.
 */
#include "engine/core/Instantiate.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Every object and component of the original, numbered in depth-first order, with their
// counterparts in the copy at the same numbers.
struct CloneMap {
    // Maps an original to its number n; its counterpart is copies[n]. Both must be filled in step.
    std::unordered_map<const Object*, size_t> index;
    std::vector<Object*> copies;
    // Objects referred to from inside the tree but not part of it, plus the assets below, are
    // shared with the original and not cloned.
    std::vector<Object*> externals;
    std::vector<std::shared_ptr<Asset>> assets;
};

class CloneEncoder final : public ReferenceEncoder {
  public:
    explicit CloneEncoder(CloneMap& map) : map(map) {}
    Json EncodeReference(Object* object) override {
        // A reference to the third numbered item becomes {"l": 2}; the first one that leads
        // outside the tree becomes {"x": 0}. The resolver tells them apart by the key.
        if (auto it = map.index.find(object); it != map.index.end()) {
            return Json{{"l", it->second}};
        }
        map.externals.push_back(object);
        return Json{{"x", map.externals.size() - 1}};
    }
    Json EncodeAsset(const std::shared_ptr<Asset>& asset) override {
        map.assets.push_back(asset);
        return Json{{"a", map.assets.size() - 1}};
    }

  private:
    CloneMap& map;
};

class CloneResolver final : public ReferenceResolver {
  public:
    explicit CloneResolver(CloneMap& map) : map(map) {}
    Object* ResolveReference(const Json& value, std::string&) override {
        if (value.contains("l")) {
            return map.copies.at(value["l"].get<size_t>());
        }
        return map.externals.at(value["x"].get<size_t>());
    }
    std::shared_ptr<Asset> ResolveAsset(const Json& value, const std::type_info&,
                                        std::string&) override {
        return map.assets.at(value["a"].get<size_t>());
    }

  private:
    CloneMap& map;
};

// Fields wait here until the whole tree exists, since a component may refer to an object that is
// created later.
struct PendingFields {
    const Component* source;
    Component* copy;
};

// Numbers the object, then its components, then each child's subtree: a root with one component
// and one child gets 0, 1 and 2.
std::unique_ptr<SceneObject> CopyStructure(const SceneObject& original, CloneMap& map,
                                           std::vector<PendingFields>& pending) {
    auto copy = std::make_unique<SceneObject>(original.Name());
    copy->SetLayer(original.Layer());
    copy->SetActive(original.ActiveSelf());
    copy->SetLocalPosition(original.LocalPosition());
    copy->SetLocalRotation(original.LocalRotation());
    copy->SetLocalScale(original.LocalScale());
    // The size before the push is the index the copy is about to take.
    map.index[&original] = map.copies.size();
    map.copies.push_back(copy.get());

    for (size_t i = 0; i < original.ComponentCount(); ++i) {
        const Component& source = original.ComponentAt(i);
        auto fresh = source.NewOfSameType();
        fresh->SetEnabled(source.Enabled());
        Component& added = copy->AddComponentInstance(std::move(fresh));
        map.index[&source] = map.copies.size();
        map.copies.push_back(&added);
        pending.push_back({&source, &added});
    }
    for (size_t i = 0; i < original.ChildCount(); ++i) {
        auto child = CopyStructure(original.Child(i), map, pending);
        // Not in a scene yet: adopting a detached child runs no life cycle.
        copy->AdoptDetachedChild(std::move(child));
    }
    return copy;
}

}  // namespace

std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    CloneMap map;
    std::vector<PendingFields> pending;
    auto root = CopyStructure(original, map, pending);

    CloneEncoder encoder(map);
    CloneResolver resolver(map);
    for (const auto& fields : pending) {
        Json json = Json::object();
        JsonFieldWriter writer(json, encoder);
        // Visit is non-const because the same method also loads fields, hence the cast on the
        // source.
        const_cast<Component*>(fields.source)->Visit(writer);
        JsonFieldReader reader(json, resolver);
        fields.copy->Visit(reader);
        // Field errors are logged and the clone goes on, so one bad field does not stop the
        // instantiation.
        for (const auto& error : reader.Errors()) {
            Log::Error("instantiate: " + std::string(fields.source->TypeName()) + error);
        }
    }
    return root;
}

namespace {
// Puts a detached object under parent or at the root of the active scene; no life cycle.
SceneObject* Place(std::unique_ptr<SceneObject> object, Handle<SceneObject> parent) {
    // Taken before the move, which leaves the unique_ptr empty; from then on the parent or the
    // scene owns the object.
    SceneObject* raw = object.get();
    if (SceneObject* p = parent.Get()) {
        p->AdoptDetachedChild(std::move(object));
    } else {
        Engine::Current().ActiveScene().AddRoot(std::move(object));
    }
    return raw;
}
}  // namespace

// A null object gives an empty handle. A parent that has been destroyed counts as none, so the
// object goes to the root of the active scene.
Handle<SceneObject> Attach(std::unique_ptr<SceneObject> object, Handle<SceneObject> parent) {
    if (!object) {
        return nullptr;
    }
    SceneObject* raw = Place(std::move(object), parent);
    raw->RunActivation();
    return Handle<SceneObject>(raw);
}

Handle<SceneObject> Instantiate(const SceneObject& original, Handle<SceneObject> parent) {
    auto copy = CloneDetached(original);
    copy->SetName(original.Name() + "(Clone)");
    // A copy taken from under a parent but placed at the root would shift if it kept its local
    // values, so it takes the world ones. With an unrotated, unscaled parent at x = 10 and a local
    // x of 2, the copy gets 12. When a parent is given, the local values are kept.
    if (!parent && original.ParentPtr()) {
        copy->SetLocalPosition(original.Position());
        copy->SetLocalRotation(original.Rotation());
        copy->SetLocalScale(original.LossyScale());
    }
    return Attach(std::move(copy), parent);
}

Handle<SceneObject> Instantiate(const SceneObject& original, const Vector3& position,
                                const Quaternion& rotation, Handle<SceneObject> parent) {
    auto copy = CloneDetached(original);
    copy->SetName(original.Name() + "(Clone)");
    SceneObject* raw = Place(std::move(copy), parent);
    // World placement needs the parent, and must be in place before Awake runs.
    raw->SetPosition(position);
    // Position and rotation are world values here, while the scale remains the original's local
    // scale.
    raw->SetRotation(rotation);
    raw->RunActivation();
    return Handle<SceneObject>(raw);
}

}  // namespace engine
