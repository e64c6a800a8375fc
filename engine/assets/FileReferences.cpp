/*
 * Translates between pointers in memory and the small JSON objects that stand for them in content
 * files. The resolver looks up ids in a table its caller supplies and passes asset paths on to
 * Resources. The encoder does the reverse, but instead of failing at an unwritable reference it
 * leaves a numbered marker in the JSON. Once the document is complete, Problems walks it and turns
 * each marker into a message with its place, so the caller should ask for these before saving.
 */
#include "engine/assets/FileReferences.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Key of the placeholder object that Marker leaves behind; its value is an index into the
// encoder's `reasons`.
constexpr const char* MARKER_KEY = "$unwritable";

// Names an object for a message, the most telling way first: a component by its type and owner, a
// scene object by its name, and otherwise the dynamic type alone.
std::string Describe(const Object& object) {
    if (auto* component = dynamic_cast<const Component*>(&object)) {
        return "component " + std::string(component->TypeName()) + " on '" +
               component->Owner().Name() + "'";
    }
    if (auto* sceneObject = dynamic_cast<const SceneObject*>(&object)) {
        return "object '" + sceneObject->Name() + "'";
    }
    return TypeDisplayName(typeid(object));
}

// Escapes a key for use in a JSON pointer, where '/' separates the parts: "a/b~c" becomes
// "a~1b~0c". Working character by character keeps the '~' of a fresh escape from being escaped
// again.
std::string EscapeToken(const std::string& token) {
    std::string out;
    for (char c : token) {
        out += c == '~' ? "~0" : (c == '/' ? "~1" : std::string(1, c));
    }
    return out;
}

// Walks depth first and extends the pointer by a key or an array index at each level. A marker in
// the second element of "items" is reported under "/items/1".
void FindMarkers(const Json& json, const std::string& pointer,
                 const std::vector<std::string>& reasons, std::vector<std::string>& out) {
    if (json.is_object()) {
        if (json.size() == 1 && json.contains(MARKER_KEY)) {
            const size_t index = json[MARKER_KEY].get<size_t>();
            // The range check covers an index that this encoder did not hand out; such a marker is
            // still listed, with an empty reason.
            out.push_back(pointer + ": " + (index < reasons.size() ? reasons[index] : ""));
            return;
        }
        for (const auto& [key, value] : json.items()) {
            FindMarkers(value, pointer + "/" + EscapeToken(key), reasons, out);
        }
    } else if (json.is_array()) {
        for (size_t i = 0; i < json.size(); ++i) {
            FindMarkers(json[i], pointer + "/" + std::to_string(i), reasons, out);
        }
    }
}

}  // namespace

// Checks the shape before the table, so a malformed value is reported as such even where object
// references are not allowed. Each nullptr returned from a failed check comes with a text in
// `error`.
Object* FileReferenceResolver::ResolveReference(const Json& value, std::string& error) {
    if (!value.is_object() || value.size() != 1 || !value.contains(REF_KEY) ||
        !value[REF_KEY].is_number_integer()) {
        error = R"(expected an object reference {"ref": <id>} or null)";
        return nullptr;
    }
    if (!ids) {
        error = "references to objects are not possible here";
        return nullptr;
    }
    const auto id = value[REF_KEY].get<std::int64_t>();
    auto it = ids->find(id);
    if (it == ids->end()) {
        error = "no object or component has id " + std::to_string(id) + " in this file";
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<Asset> FileReferenceResolver::ResolveAsset(const Json& value,
                                                           const std::type_info& type,
                                                           std::string& error) {
    if (!value.is_object() || value.size() != 1 || !value.contains(ASSET_KEY) ||
        !value[ASSET_KEY].is_string()) {
        error = R"(expected an asset reference {"asset": "<resource path>"} or null)";
        return nullptr;
    }
    return Resources::LoadForReference(value[ASSET_KEY].get<std::string>(), type, error);
}

// An object outside the table is dereferenced to describe it, so the pointer must not be null.
// Several references to one object add its id to `used` only once.
Json FileReferenceEncoder::EncodeReference(Object* object) {
    if (ids) {
        if (auto it = ids->find(object); it != ids->end()) {
            used.insert(it->second);
            return Json{{REF_KEY, it->second}};
        }
    }
    return Marker("refers to " + Describe(*object) + ", which is not part of what is saved");
}

Json FileReferenceEncoder::EncodeAsset(const std::shared_ptr<Asset>& asset) {
    if (asset->ResourcePath().empty()) {
        // Applied to the dereferenced asset, typeid gives its actual class, so the message can
        // name the kind of asset and not just Asset.
        const Asset& unsaved = *asset;
        return Marker("refers to a " + TypeDisplayName(typeid(unsaved)) +
                      " that has no resource path (save it as an asset first)");
    }
    return Json{{ASSET_KEY, asset->ResourcePath()}};
}

// The index is the position of the reason just added: the first marker is {"$unwritable": 0}.
Json FileReferenceEncoder::Marker(std::string reason) {
    reasons.push_back(std::move(reason));
    return Json{{MARKER_KEY, reasons.size() - 1}};
}

// Must be called on the encoder that wrote the document, since the indices refer to its own list.
// `pointer` is the prefix for the places found. Without any recorded reason the walk is skipped.
std::vector<std::string> FileReferenceEncoder::Problems(const Json& written,
                                                        const std::string& pointer) const {
    std::vector<std::string> out;
    if (!reasons.empty()) {
        FindMarkers(written, pointer, reasons, out);
    }
    return out;
}

}  // namespace engine
