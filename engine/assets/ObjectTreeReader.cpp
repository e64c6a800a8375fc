/*
 * Turns JSON object entries into trees of scene objects with components, and collects the mistakes
 * found on the way. Build walks an entry recursively, sets the plain properties, registers local
 * ids and queues component fields; ReadFields then works through that queue against the full id
 * table. Errors gather in one list that Failed tests and ReportErrors logs, while unknown keys and
 * fields are logged at once as warnings. The queue points into the JSON and the built objects, so
 * both must stay alive until ReadFields is done.
 */
#include "engine/assets/ObjectTreeReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/assets/FieldNames.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 9> OBJECT_KEYS = {
    "id", "name", "active", "layer", "position", "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 4> COMPONENT_KEYS = {"type", "id", "enabled", "fields"};

template <size_t N>
bool Known(const std::array<std::string_view, N>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Writes to out as it goes, so after a failure out may be partly filled and must not be used. The
// limit test matters for doubles: 1e39 is finite but exceeds the largest float, about 3.4e38.
bool ReadFloats(const Json& node, size_t count, float* out) {
    if (!node.is_array() || node.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!node[i].is_number()) {
            return false;
        }
        // A number past the float range would load as infinity and save as null.
        const double wide = node[i].get<double>();
        if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
            return false;
        }
        out[i] = static_cast<float>(wide);
    }
    return true;
}

}  // namespace

void ObjectTreeReader::Fail(const std::string& pointer, std::string message) {
    errors.push_back(pointer + ": " + std::move(message));
}

void ObjectTreeReader::ReportErrors() const {
    for (const auto& error : errors) {
        // The pointer argument stays empty because Fail has already put the pointer in the text.
        file.Error("", error);
    }
}

void ObjectTreeReader::TakeId(const Json& node, const std::string& pointer, Object& object) {
    auto it = node.find("id");
    if (it == node.end()) {
        return;
    }
    if (!it->is_number_integer()) {
        Fail(pointer + "/id", "expected an integer");
        return;
    }
    const auto id = it->get<std::int64_t>();
    // Objects and components share one id table. A duplicate id stays with its first holder, and
    // the recorded error makes Failed return true.
    if (!ids.emplace(id, &object).second) {
        Fail(pointer + "/id", "the id " + std::to_string(id) + " is used twice in this file");
    }
}

void ObjectTreeReader::ReadPlacement(const Json& node, const std::string& pointer,
                                     SceneObject& object) {
    float f[4];
    if (auto it = node.find("position"); it != node.end()) {
        if (ReadFloats(*it, 3, f)) {
            object.SetLocalPosition({f[0], f[1], f[2]});
        } else {
            Fail(pointer + "/position", "expected an array of 3 numbers");
        }
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        // The length picks the form: [0, 90, 0] is read as Euler angles, four numbers as a
        // quaternion.
        if (ReadFloats(*it, 3, f)) {
            object.SetLocalEulerAngles({f[0], f[1], f[2]});
        } else if (ReadFloats(*it, 4, f)) {
            // The file has w last but the constructor takes it first, so [0, 0, 0, 1] becomes (1,
            // 0, 0, 0), no rotation.
            const Quaternion q(f[3], f[0], f[1], f[2]);
            if (glm::length(q) > 1e-6f) {
                object.SetLocalRotation(q);
            } else {
                Fail(pointer + "/rotation", "the quaternion has length 0");
            }
        } else {
            Fail(pointer + "/rotation",
                 "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
        }
    }
    if (auto it = node.find("scale"); it != node.end()) {
        if (ReadFloats(*it, 3, f)) {
            object.SetLocalScale({f[0], f[1], f[2]});
        } else {
            Fail(pointer + "/scale", "expected an array of 3 numbers");
        }
    }
}

// A non-null result does not mean success: a bad name or layer is recorded and the rest is still
// built, so the caller has to ask Failed. Nullptr comes only from too deep nesting or an entry
// that is not an object.
std::unique_ptr<SceneObject> ObjectTreeReader::Build(const Json& node, const std::string& pointer) {
    // The root is entered at depth 0, so 64 levels pass and the 65th is refused before its
    // children are visited.
    if (depth >= MAX_OBJECT_DEPTH) {
        Fail(pointer, "objects nest deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
        return nullptr;
    }
    // Counts this level while the call runs. The destructor undoes it on every return path, so
    // siblings start at the same depth.
    struct Nested {
        int& depth;
        explicit Nested(int& depth) : depth(++depth) {}
        ~Nested() { --depth; }
    } nested(depth);
    if (!node.is_object()) {
        Fail(pointer, "expected an object");
        return nullptr;
    }
    auto object = std::make_unique<SceneObject>();
    for (const auto& [key, value] : node.items()) {
        if (!Known(OBJECT_KEYS, key)) {
            file.Warning(pointer, "unknown key '" + key + "' (ignored)");
        }
    }
    TakeId(node, pointer, *object);
    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) {
            object->SetName(it->get<std::string>());
        } else {
            Fail(pointer + "/name", "expected a string");
        }
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) {
            // Outside any scene: no life cycle runs.
            object->SetActive(it->get<bool>());
        } else {
            Fail(pointer + "/active", "expected a boolean");
        }
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // Read as 64 bits first, so that 4294967301 fails the range test instead of being cut to
        // 5.
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
            it->get<std::int64_t>() <= 31) {
            object->SetLayer(it->get<int>());
        } else {
            Fail(pointer + "/layer", "expected an integer layer 0..31");
        }
    }
    ReadPlacement(node, pointer, *object);

    if (auto it = node.find("components"); it != node.end()) {
        if (it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i) {
                BuildComponent((*it)[i], pointer + "/components/" + std::to_string(i), *object);
            }
        } else {
            Fail(pointer + "/components", "expected an array");
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i) {
                // A refused child is left out of the tree but has recorded its error, and its
                // siblings are still read. The pointer grows with each level, as in
                // /root/children/2/components/0.
                if (auto child = Build((*it)[i], pointer + "/children/" + std::to_string(i))) {
                    object->AdoptDetachedChild(std::move(child));
                }
            }
        } else {
            Fail(pointer + "/children", "expected an array");
        }
    }
    return object;
}

void ObjectTreeReader::BuildComponent(const Json& node, const std::string& pointer,
                                      SceneObject& object) {
    if (!node.is_object()) {
        Fail(pointer, "expected an object");
        return;
    }
    for (const auto& [key, value] : node.items()) {
        if (!Known(COMPONENT_KEYS, key)) {
            file.Warning(pointer, "unknown key '" + key + "' (ignored)");
        }
    }
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) {
        Fail(pointer + "/type", "expected the component's type name");
        return;
    }
    auto component = registry.CreateComponent(type->get<std::string>());
    if (!component) {
        Fail(pointer + "/type", "unknown component type '" + type->get<std::string>() + "'");
        return;
    }
    if (auto it = node.find("enabled"); it != node.end()) {
        if (it->is_boolean()) {
            component->SetEnabled(it->get<bool>());
        } else {
            Fail(pointer + "/enabled", "expected a boolean");
        }
    }
    // The id and the queued fields must refer to the instance the object now holds; the local
    // pointer is empty after this move.
    Component& added = object.AddComponentInstance(std::move(component));
    TakeId(node, pointer, added);
    if (auto it = node.find("fields"); it != node.end()) {
        if (it->is_object()) {
            // Only queued, because a field may refer to an id that appears later in the file. A
            // component without this key is not queued, so its fields keep their initial values.
            pending.push_back({&added, &*it, pointer + "/fields"});
        } else {
            Fail(pointer + "/fields", "expected an object");
        }
    }
}

// Runs the component's Visit to learn its field names, so Visit is called here as well as by
// ReadFields for the same entry.
void ObjectTreeReader::WarnUnknownFields(Component& component, const Json& fields,
                                         const std::string& pointer) {
    for (const auto& name :
         UnknownFieldNames(fields, [&](FieldVisitor& visitor) { component.Visit(visitor); })) {
        file.Warning(pointer, "the component " + std::string(component.TypeName()) +
                                  " has no field '" + name + "' (ignored)");
    }
}

// Build must have run for all trees of the file, or references to later trees would not resolve.
// Emptying the queue drops its pointers and keeps a second call from reading the same fields
// again.
void ObjectTreeReader::ReadFields() {
    FileReferenceResolver resolver(&ids);
    for (const auto& entry : pending) {
        WarnUnknownFields(*entry.component, *entry.fields, entry.pointer);
        JsonFieldReader reader(*entry.fields, resolver, entry.pointer);
        entry.component->Visit(reader);
        errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
    }
    pending.clear();
}

}  // namespace engine
