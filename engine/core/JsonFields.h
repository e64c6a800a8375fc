#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"

namespace engine {

using Json = nlohmann::json;

// How references are written: cloning writes indices into its own tables, prefab
// files write local ids and resource paths.
class ReferenceEncoder {
  public:
    virtual ~ReferenceEncoder() = default;
    virtual Json EncodeReference(Object* object) = 0;
    virtual Json EncodeAsset(const std::shared_ptr<Asset>& asset) = 0;
};

// How written references are turned back into objects. On failure the resolver returns
// nullptr and sets error; a null JSON value always means "no reference".
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    virtual Object* ResolveReference(const Json& value, std::string& error) = 0;
    virtual std::shared_ptr<Asset> ResolveAsset(const Json& value, const std::type_info& type,
                                                std::string& error) = 0;
};

// Writes visited fields into a JSON object.
class JsonFieldWriter final : public FieldVisitor {
  public:
    JsonFieldWriter(Json& target, ReferenceEncoder& encoder);

    bool IsReading() const override { return false; }
    void Value(std::string_view name, bool& value) override { Put(name, value); }
    void Value(std::string_view name, int& value) override { Put(name, value); }
    void Value(std::string_view name, std::int64_t& value) override { Put(name, value); }
    void Value(std::string_view name, float& value) override { Put(name, value); }
    void Value(std::string_view name, std::string& value) override { Put(name, value); }
    void Value(std::string_view name, Vector2& value) override;
    void Value(std::string_view name, Vector3& value) override;
    void Value(std::string_view name, Vector4& value) override;
    void Value(std::string_view name, Quaternion& value) override;
    void Value(std::string_view name, Color& value) override;
    void Reference(std::string_view name, ReferenceSlot& slot) override;
    void AssetReference(std::string_view name, AssetSlot& slot) override;
    void List(std::string_view name, ListAccess& list) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

  private:
    Json& Slot(std::string_view name);
    void Put(std::string_view name, Json value) { Slot(name) = std::move(value); }

    std::vector<Json*> stack;
    ReferenceEncoder& encoder;
};

// Reads visited fields from a JSON object. Fields absent from the JSON keep their
// values; fields of the wrong shape are reported with their JSON pointer and keep theirs.
class JsonFieldReader final : public FieldVisitor {
  public:
    // basePointer prefixes the JSON pointers in error messages.
    JsonFieldReader(const Json& source, ReferenceResolver& resolver, std::string basePointer = "");

    const std::vector<std::string>& Errors() const { return errors; }

    bool IsReading() const override { return true; }
    void Value(std::string_view name, bool& value) override;
    void Value(std::string_view name, int& value) override;
    void Value(std::string_view name, std::int64_t& value) override;
    void Value(std::string_view name, float& value) override;
    void Value(std::string_view name, std::string& value) override;
    void Value(std::string_view name, Vector2& value) override;
    void Value(std::string_view name, Vector3& value) override;
    void Value(std::string_view name, Vector4& value) override;
    void Value(std::string_view name, Quaternion& value) override;
    void Value(std::string_view name, Color& value) override;
    void Reference(std::string_view name, ReferenceSlot& slot) override;
    void AssetReference(std::string_view name, AssetSlot& slot) override;
    void List(std::string_view name, ListAccess& list) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

  private:
    struct Frame {
        const Json* node;
        std::string pointer;
    };
    // The node of a field, or nullptr when absent.
    const Json* Find(std::string_view name) const;
    std::string PointerOf(std::string_view name) const;
    void Fail(std::string_view name, std::string_view what);
    template <size_t N>
    bool ReadFloats(std::string_view name, float (&out)[N]);

    std::vector<Frame> stack;
    ReferenceResolver& resolver;
    std::vector<std::string> errors;
};

}  // namespace engine
