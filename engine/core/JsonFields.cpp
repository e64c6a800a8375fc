/*
 * Saves and loads the visited fields of an object as JSON through a matched writer and reader.
 * Both keep a stack whose top is the JSON node that names are looked up in; lists and records push
 * a nested node, let its fields be visited, and pop it again. An empty name means the top node
 * itself, which is how a bare list element is addressed. The writer creates or overwrites nodes,
 * while the reader changes a field only when its JSON is present and fits, collecting errors
 * instead of stopping. Object and asset references go through the encoder and resolver, so the
 * storage format of links is decided outside.
 */
#include "engine/core/JsonFields.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// A number that fits a float and is finite; anything else would load as infinity and be
// written back as null, which does not load.
bool ToFloat(const Json& node, float& out) {
    if (!node.is_number()) {
        return false;
    }
    const double wide = node.get<double>();
    // The range is checked before narrowing: 1e39 is finite as a double but above the largest
    // float (about 3.4e38), so it is refused. out is untouched on failure.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(wide);
    return true;
}

// An integer of the JSON that fits 64 signed bits (unsigned values past that would wrap).
bool ToInt64(const Json& node, std::int64_t& out) {
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values.
    // 9223372036854775807 passes here and 9223372036854775808 is refused.
    if (node.is_number_unsigned()) {
        const auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        out = static_cast<std::int64_t>(value);
        return true;
    }
    if (node.is_number_integer()) {
        out = node.get<std::int64_t>();
        return true;
    }
    return false;
}

// JSON pointer escaping of one reference token.
std::string EscapeToken(std::string_view token) {
    // Working one character at a time keeps the "~" of an inserted "~1" from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    std::string out;
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

// ---------------------------------------------------------------- writer

JsonFieldWriter::JsonFieldWriter(Json& target, ReferenceEncoder& encoder) : encoder(encoder) {
    // An existing object is kept, so members that no visited field names survive the write.
    if (!target.is_object()) {
        target = Json::object();
    }
    stack.push_back(&target);
}

Json& JsonFieldWriter::Slot(std::string_view name) {
    Json& top = *stack.back();
    // Indexing inserts a null member when the name is new and turns a null top into an object,
    // which lets a list placeholder become an object on its first named field.
    return name.empty() ? top : top[std::string(name)];
}

void JsonFieldWriter::Value(std::string_view name, Vector2& v) {
    Put(name, Json::array({v.x, v.y}));
}
void JsonFieldWriter::Value(std::string_view name, Vector3& v) {
    Put(name, Json::array({v.x, v.y, v.z}));
}
void JsonFieldWriter::Value(std::string_view name, Vector4& v) {
    Put(name, Json::array({v.x, v.y, v.z, v.w}));
}
void JsonFieldWriter::Value(std::string_view name, Quaternion& q) {
    Put(name, Json::array({q.x, q.y, q.z, q.w}));
}
void JsonFieldWriter::Value(std::string_view name, Color& c) {
    Put(name, Json::array({c.r, c.g, c.b, c.a}));
}

void JsonFieldWriter::Reference(std::string_view name, ReferenceSlot& slot) {
    Object* object = slot.Get();
    // No object is written as an explicit null, which the reader takes as an order to clear the
    // slot; leaving the name out would keep the old reference.
    Put(name, object ? encoder.EncodeReference(object) : Json());
}

void JsonFieldWriter::AssetReference(std::string_view name, AssetSlot& slot) {
    auto asset = slot.Get();
    Put(name, asset ? encoder.EncodeAsset(asset) : Json());
}

void JsonFieldWriter::List(std::string_view name, ListAccess& list) {
    Json& array = Slot(name);
    array = Json::array();
    const size_t size = list.Size();
    for (size_t i = 0; i < size; ++i) {
        // The element is added as null first and then filled in place. Its address is taken anew
        // on each pass, since push_back may move the earlier elements.
        array.push_back(Json());
        stack.push_back(&array.back());
        list.VisitElement(*this, i);
        stack.pop_back();
    }
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
    Json& record = Slot(name);
    // Starts from an empty object, so whatever the slot held before is dropped.
    record = Json::object();
    stack.push_back(&record);
    return true;
}

void JsonFieldWriter::EndRecord() {
    stack.pop_back();
}

// ---------------------------------------------------------------- reader

JsonFieldReader::JsonFieldReader(const Json& source, ReferenceResolver& resolver,
                                 std::string basePointer)
    : resolver(resolver) {
    // Only the address of source is kept, so the JSON must outlive the reader and stay unchanged
    // while it is read.
    stack.push_back({&source, std::move(basePointer)});
}

const Json* JsonFieldReader::Find(std::string_view name) const {
    const Json* top = stack.back().node;
    if (name.empty()) {
        return top;
    }
    // A named lookup in something other than an object counts as absent and reports nothing here.
    if (!top->is_object()) {
        return nullptr;
    }
    auto it = top->find(std::string(name));
    return it == top->end() ? nullptr : &*it;
}

std::string JsonFieldReader::PointerOf(std::string_view name) const {
    const std::string& base = stack.back().pointer;
    // With base "/items/0" and name "a/b" the result is "/items/0/a~1b".
    return name.empty() ? base : base + "/" + EscapeToken(name);
}

void JsonFieldReader::Fail(std::string_view name, std::string_view what) {
    errors.push_back(PointerOf(name) + ": " + std::string(what));
}

void JsonFieldReader::Value(std::string_view name, bool& value) {
    if (const Json* node = Find(name)) {
        if (node->is_boolean()) {
            value = node->get<bool>();
        } else if (node->is_number_integer()) {
            // Whole numbers are accepted as booleans: 0 is false, 2 is true, but 1.0 is a
            // floating-point number and is reported.
            value = node->get<double>() != 0;
        } else {
            Fail(name, "expected a boolean");
        }
    }
}

void JsonFieldReader::Value(std::string_view name, int& value) {
    if (const Json* node = Find(name)) {
        // Read in 64 bits so the range test sees the real number: 3000000000 is reported instead
        // of wrapping to a negative int.
        std::int64_t wide = 0;
        if (!node->is_number_integer()) {
            Fail(name, "expected an integer");
        } else if (!ToInt64(*node, wide) || wide < std::numeric_limits<int>::min() ||
                   wide > std::numeric_limits<int>::max()) {
            Fail(name, "integer out of range (32 bits): " + node->dump());
        } else {
            value = static_cast<int>(wide);
        }
    }
}

void JsonFieldReader::Value(std::string_view name, std::int64_t& value) {
    if (const Json* node = Find(name)) {
        if (!node->is_number_integer()) {
            Fail(name, "expected an integer");
        } else if (!ToInt64(*node, value)) {
            Fail(name, "integer out of range (64 bits): " + node->dump());
        }
    }
}

void JsonFieldReader::Value(std::string_view name, float& value) {
    if (const Json* node = Find(name)) {
        if (!node->is_number()) {
            Fail(name, "expected a number");
        } else if (!ToFloat(*node, value)) {
            Fail(name, "number out of range for a float: " + node->dump());
        }
    }
}

void JsonFieldReader::Value(std::string_view name, std::string& value) {
    if (const Json* node = Find(name)) {
        if (node->is_string()) {
            value = node->get<std::string>();
        } else {
            Fail(name, "expected a string");
        }
    }
}

// Returns false without an error when the field is absent. A failure midway leaves out partly
// filled, as [1, "a"] does after its first element, so callers read into a local array and assign
// only on true.
template <size_t N>
bool JsonFieldReader::ReadFloats(std::string_view name, float (&out)[N]) {
    const Json* node = Find(name);
    if (!node) {
        return false;
    }
    if (!node->is_array() || node->size() != N) {
        Fail(name, "expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!ToFloat((*node)[i], out[i])) {
            Fail(name, "expected an array of " + std::to_string(N) + " finite numbers");
            return false;
        }
    }
    return true;
}

void JsonFieldReader::Value(std::string_view name, Vector2& value) {
    float f[2];
    if (ReadFloats(name, f)) {
        value = {f[0], f[1]};
    }
}
void JsonFieldReader::Value(std::string_view name, Vector3& value) {
    float f[3];
    if (ReadFloats(name, f)) {
        value = {f[0], f[1], f[2]};
    }
}
void JsonFieldReader::Value(std::string_view name, Vector4& value) {
    float f[4];
    if (ReadFloats(name, f)) {
        value = {f[0], f[1], f[2], f[3]};
    }
}
void JsonFieldReader::Value(std::string_view name, Quaternion& value) {
    float f[4];
    if (ReadFloats(name, f)) {
        // The JSON order is x, y, z, w but the constructor takes w first: [0, 0, 0, 1] gives
        // Quaternion(1, 0, 0, 0), no rotation.
        value = Quaternion(f[3], f[0], f[1], f[2]);
    }
}
void JsonFieldReader::Value(std::string_view name, Color& value) {
    const Json* node = Find(name);
    if (node && node->is_array() && node->size() == 3) {
        // Colours may leave out their alpha.
        float f[3];
        if (ReadFloats(name, f)) {
            value = {f[0], f[1], f[2], 1.0f};
        }
        // Returns even when the read failed, so the four-number path below does not report the
        // same field twice.
        return;
    }
    float f[4];
    if (ReadFloats(name, f)) {
        value = {f[0], f[1], f[2], f[3]};
    }
}

void JsonFieldReader::Reference(std::string_view name, ReferenceSlot& slot) {
    const Json* node = Find(name);
    if (!node) {
        return;
    }
    if (node->is_null()) {
        slot.Set(nullptr);
        return;
    }
    // The resolver's own message is preferred; the general text is used only when it left error
    // empty.
    std::string error;
    Object* object = resolver.ResolveReference(*node, error);
    if (!object) {
        Fail(name, error.empty() ? "unresolved reference" : error);
    } else if (!slot.Set(object)) {
        Fail(name, "the referenced object has the wrong type");
    }
}

void JsonFieldReader::AssetReference(std::string_view name, AssetSlot& slot) {
    const Json* node = Find(name);
    if (!node) {
        return;
    }
    if (node->is_null()) {
        slot.Set(nullptr);
        return;
    }
    std::string error;
    auto asset = resolver.ResolveAsset(*node, slot.Type(), error);
    if (!asset) {
        Fail(name, error.empty() ? "unresolved asset" : error);
    } else if (!slot.Set(asset)) {
        Fail(name, error.empty() ? "the asset has the wrong type" : error);
    }
}

void JsonFieldReader::List(std::string_view name, ListAccess& list) {
    const Json* node = Find(name);
    if (!node) {
        return;
    }
    if (!node->is_array()) {
        Fail(name, "expected an array");
        return;
    }
    // The list takes the length of the JSON array, so [] requests size 0, while an absent field
    // leaves the list as it was.
    list.Resize(node->size());
    // Built before the loop pushes a frame, since PointerOf starts from the top of the stack.
    const std::string pointer = PointerOf(name);
    for (size_t i = 0; i < node->size(); ++i) {
        stack.push_back({&(*node)[i], pointer + "/" + std::to_string(i)});
        list.VisitElement(*this, i);
        stack.pop_back();
    }
}

// On false nothing was pushed, so EndRecord may follow only a true result; otherwise it would pop
// the enclosing frame.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    const Json* node = Find(name);
    if (!node) {
        return false;
    }
    if (!node->is_object()) {
        Fail(name, "expected an object");
        return false;
    }
    stack.push_back({node, PointerOf(name)});
    return true;
}

void JsonFieldReader::EndRecord() {
    stack.pop_back();
}

}  // namespace engine
