/*
 * Finds the assets that one asset points to and estimates its memory use, in both cases by testing
 * the asset's dynamic type. For prefabs and settings assets the references are found through their
 * own field visiting: a collector poses as a writing FieldVisitor and ignores plain values.
 * Sprites and materials have their texture pointers read directly. The walk is one level deep: a
 * referenced asset is handed to the callback but not entered itself.
 */
#include "engine/assets/AssetReferences.h"

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"

namespace engine {

namespace {

// Writes nothing, reads nothing: only walks the fields to their asset references.
class ReferenceCollector final : public FieldVisitor {
  public:
    // Keeps a reference to the callback, not a copy, so the function passed in must outlive the
    // collector.
    explicit ReferenceCollector(const std::function<void(const std::shared_ptr<Asset>&)>& visit)
        : visit(visit) {}

    // Answering false presents the collector as a writer, so that a Visit which asks has no reason
    // to store anything in the fields.
    bool IsReading() const override { return false; }
    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, int&) override {}
    void Value(std::string_view, std::int64_t&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Vector2&) override {}
    void Value(std::string_view, Vector3&) override {}
    void Value(std::string_view, Vector4&) override {}
    void Value(std::string_view, Quaternion&) override {}
    void Value(std::string_view, Color&) override {}
    void Reference(std::string_view, ReferenceSlot&) override {}
    // Empty slots are skipped, so the callback does not receive null from here.
    void AssetReference(std::string_view, AssetSlot& slot) override {
        if (auto asset = slot.Get()) {
            visit(asset);
        }
    }
    // Elements are visited with this same visitor, which is how asset references inside lists
    // reach AssetReference.
    void List(std::string_view, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(*this, i);
        }
    }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}

  private:
    const std::function<void(const std::shared_ptr<Asset>&)>& visit;
};

// Handles the object's own components first, then recurses into the children, so the recursion is
// as deep as the object tree.
void VisitTree(const SceneObject& object, ReferenceCollector& collector) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        // The collector only reads through the fields.
        const_cast<Component&>(object.ComponentAt(i)).Visit(collector);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        VisitTree(object.Child(i), collector);
    }
}

// Counts the object itself, its components and everything below it. A root with 2 components and
// one child with 1 component gives (1 + 2) + (1 + 1) = 5, which EstimatedBytes turns into 256 + 5
// * 384 = 2176 bytes.
size_t CountTree(const SceneObject& object) {
    size_t count = 1 + object.ComponentCount();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        count += CountTree(object.Child(i));
    }
    return count;
}

}  // namespace

void ForEachAssetReference(const Asset& asset,
                           const std::function<void(const std::shared_ptr<Asset>&)>& visit) {
    ReferenceCollector collector(visit);
    if (const auto* prefab = dynamic_cast<const Prefab*>(&asset)) {
        VisitTree(prefab->Root(), collector);
    } else if (const auto* settings = dynamic_cast<const SettingsAsset*>(&asset)) {
        const_cast<SettingsAsset*>(settings)->Visit(collector);
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(&asset)) {
        // The callback may dereference what it gets, so an unset texture is not passed on.
        if (sprite->texture) {
            visit(sprite->texture);
        }
    } else if (const auto* material = dynamic_cast<const Material*>(&asset)) {
        for (const auto& [name, texture] : material->textures) {
            if (texture) {
                visit(texture);
            }
        }
    }
}

// Adds up element counts, not vector capacities, on top of a flat 256 bytes. A mesh with 4
// positions, 6 indices and no other attributes gives 256 + 4 * 12 + 6 * 4 = 328. Types without a
// branch here count as the flat amount alone.
size_t EstimatedBytes(const Asset& asset) {
    constexpr size_t BASE = 256;
    if (const auto* mesh = dynamic_cast<const Mesh*>(&asset)) {
        size_t bytes = BASE + mesh->positions.size() * sizeof(Vector3) +
                       mesh->normals.size() * sizeof(Vector3) +
                       mesh->colors.size() * sizeof(Color) + mesh->uvs.size() * sizeof(Vector2);
        for (const auto& indices : mesh->subMeshes) {
            bytes += indices.size() * sizeof(std::uint32_t);
        }
        return bytes;
    }
    if (const auto* texture = dynamic_cast<const Texture*>(&asset)) {
        // A texture can hold decoded pixels and the encoded image at the same time, so both are
        // added.
        return BASE + texture->pixels.size() + texture->EncodedBytes();
    }
    if (const auto* prefab = dynamic_cast<const Prefab*>(&asset)) {
        // Objects and components with their names and fields.
        return BASE + CountTree(prefab->Root()) * 384;
    }
    if (const auto* text = dynamic_cast<const TextAsset*>(&asset)) {
        return BASE + text->Text().size();
    }
    return BASE;
}

}  // namespace engine
