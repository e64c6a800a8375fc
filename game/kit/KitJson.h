#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Reads the kit's plain records from JSON objects by key. Missing keys leave a field as it
// is; a key whose value has the wrong type is remembered as the first problem (with its JSON
// pointer) and leaves the field too, so the caller can refuse the whole record.
class KitJsonReader {
  public:
    using Json = nlohmann::json;

    KitJsonReader(const Json& object, std::string pointer)
        : object(object), pointer(std::move(pointer)) {}

    const std::string& Problem() const { return *problem; }
    bool Failed() const { return problem && !problem->empty(); }

    void Int(const char* key, int& field) {
        Int(key, field, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    // A whole number from min to max; anything else is a problem.
    void Int(const char* key, int& field, int min, int max) {
        const Json* value = Find(key);
        if (!value) {
            return;
        }
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            if (max >= 0 && number <= static_cast<std::uint64_t>(max) &&
                static_cast<std::int64_t>(number) >= min) {
                field = static_cast<int>(number);
                return;
            }
        } else if (value->is_number_integer()) {
            const auto number = value->get<std::int64_t>();
            if (number >= min && number <= max) {
                field = static_cast<int>(number);
                return;
            }
        }
        const bool anyInt =
            min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max();
        Fail(pointer + "/" + key, anyInt ? std::string("a 32-bit integer")
                                         : "a whole number from " + std::to_string(min) + " to " +
                                               std::to_string(max) + " (is " + value->dump() + ")");
    }

    void Bool(const char* key, bool& field) {
        const Json* value = Find(key);
        if (!value) {
            return;
        }
        if (value->is_boolean()) {
            field = value->get<bool>();
        } else {
            Fail(pointer + "/" + key, "true or false");
        }
    }

    void Text(const char* key, std::string& field) {
        const Json* value = Find(key);
        if (!value) {
            return;
        }
        if (value->is_string()) {
            field = value->get<std::string>();
        } else {
            Fail(pointer + "/" + key, "a text");
        }
    }

    // null reads as none.
    void OptionalText(const char* key, std::optional<std::string>& field) {
        const Json* value = FindNonNull(key, field);
        if (!value) {
            return;
        }
        if (value->is_string()) {
            field = value->get<std::string>();
        } else {
            Fail(pointer + "/" + key, "a text or null");
        }
    }

    // A nested record read by `read(reader, record)`; null reads as none.
    template <class T, class Read>
    void OptionalRecord(const char* key, std::optional<T>& field, Read read) {
        const Json* value = FindNonNull(key, field);
        if (!value) {
            return;
        }
        T record = field.value_or(T{});
        if (ReadRecord(*value, pointer + "/" + key, record, read)) {
            field = std::move(record);
        }
    }

    template <class T, class Read>
    void Record(const char* key, T& field, Read read) {
        if (const Json* value = Find(key)) {
            ReadRecord(*value, pointer + "/" + key, field, read);
        }
    }

    // An array of records; null reads as none.
    template <class T, class Read>
    void OptionalList(const char* key, std::optional<std::vector<T>>& field, Read read) {
        const Json* value = FindNonNull(key, field);
        if (!value) {
            return;
        }
        if (!value->is_array()) {
            Fail(pointer + "/" + key, "an array");
            return;
        }
        std::vector<T> list;
        for (size_t i = 0; i < value->size(); ++i) {
            T record{};
            if (!ReadRecord((*value)[i], pointer + "/" + key + "/" + std::to_string(i), record,
                            read)) {
                return;
            }
            list.push_back(std::move(record));
        }
        field = std::move(list);
    }

  private:
    KitJsonReader(const Json& object, std::string pointer, std::shared_ptr<std::string> problem)
        : object(object), pointer(std::move(pointer)), problem(std::move(problem)) {}

    const Json* Find(const char* key) const {
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    // The value at key for an optional field: none when the key is missing, and none with the
    // field reset when the value is null.
    template <class F>
    const Json* FindNonNull(const char* key, std::optional<F>& field) const {
        const Json* value = Find(key);
        if (value && value->is_null()) {
            field.reset();
            return nullptr;
        }
        return value;
    }

    // One object read by `read(reader, record)`; false, with the problem kept, for anything
    // else.
    template <class T, class Read>
    bool ReadRecord(const Json& value, const std::string& at, T& record, Read read) {
        if (!value.is_object()) {
            Fail(at, "an object");
            return false;
        }
        KitJsonReader inner(value, at, problem);
        read(inner, record);
        return true;
    }

    void Fail(const std::string& at, const std::string& wanted) {
        if (problem->empty()) {
            *problem = at + " should be " + wanted;
        }
    }

    const Json& object;
    std::string pointer;
    std::shared_ptr<std::string> problem = std::make_shared<std::string>();
};

}  // namespace game
