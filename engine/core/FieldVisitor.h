/*
 * Lets one Visit method per component or record serve both loading and saving of its fields. Field
 * picks a route from the static type of the member at compile time: plain values go straight to a
 * Value overload, while handles, shared assets and vectors are wrapped in a small adapter that
 * hides their element type from the visitor. Records and list elements lead back into Field, so
 * nested data is walked recursively. The adapters hold references to the member and live only for
 * the duration of the call, so a visitor must not keep them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

// A typed reference field seen through the visitor: a handle to an object or component.
class ReferenceSlot {
  public:
    virtual ~ReferenceSlot() = default;
    virtual Object* Get() const = 0;
    // False when the object is not of the field's type.
    virtual bool Set(Object* object) = 0;
};

// A typed asset field seen through the visitor.
class AssetSlot {
  public:
    virtual ~AssetSlot() = default;
    virtual std::shared_ptr<Asset> Get() const = 0;
    virtual bool Set(const std::shared_ptr<Asset>& asset) = 0;
    virtual const std::type_info& Type() const = 0;
};

// Declared early because ListAccess hands a visitor to its elements, while FieldVisitor itself
// takes a ListAccess.
class FieldVisitor;

// A list field seen through the visitor.
class ListAccess {
  public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t size) = 0;
    virtual void VisitElement(FieldVisitor& visitor, size_t index) = 0;
};

// Each component and record lists its editor-set fields once, in declaration order:
//
//     void Visit(engine::FieldVisitor& v) override {
//         v.Field("changeObjectsSpeed", changeObjectsSpeed);
//         v.Field("showObjectAnimationInfo", showObjectAnimationInfo);
//     }
//
// The same list loads content assets, clones objects on instantiate and names fields in
// error messages. A visitor either reads into the fields or writes them out; an empty
// name means "the current element" (inside lists).
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& value);

    virtual bool IsReading() const = 0;

    // The value is passed by reference in both directions: a reader assigns to it, a writer takes
    // it from there.
    virtual void Value(std::string_view name, bool& value) = 0;
    virtual void Value(std::string_view name, int& value) = 0;
    virtual void Value(std::string_view name, std::int64_t& value) = 0;
    virtual void Value(std::string_view name, float& value) = 0;
    virtual void Value(std::string_view name, std::string& value) = 0;
    virtual void Value(std::string_view name, Vector2& value) = 0;
    virtual void Value(std::string_view name, Vector3& value) = 0;
    virtual void Value(std::string_view name, Vector4& value) = 0;
    virtual void Value(std::string_view name, Quaternion& value) = 0;
    virtual void Value(std::string_view name, Color& value) = 0;
    virtual void Reference(std::string_view name, ReferenceSlot& slot) = 0;
    virtual void AssetReference(std::string_view name, AssetSlot& slot) = 0;
    virtual void List(std::string_view name, ListAccess& list) = 0;
    // Records (structs with a Visit member). False when a reader has no such record:
    // the record keeps its defaults.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
};

namespace detail {

// These traits match the exact template only; a class derived from Handle, shared_ptr or vector
// counts as none of them and must have a Visit member to be accepted.
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Satisfied by anything whose Visit accepts a FieldVisitor, with no base class needed.
template <class T>
concept Visitable = requires(T& t, FieldVisitor& v) {
    t.Visit(v);
};

template <class T>
class HandleSlot final : public ReferenceSlot {
  public:
    explicit HandleSlot(Handle<T>& handle) : handle(handle) {}
    Object* Get() const override { return handle.Get(); }
    // Null clears the handle and counts as success. An object of another type returns false and
    // leaves the handle as it was.
    bool Set(Object* object) override {
        if (!object) {
            handle = nullptr;
            return true;
        }
        T* typed = dynamic_cast<T*>(object);
        if (!typed) {
            return false;
        }
        handle = Handle<T>(typed);
        return true;
    }

  private:
    Handle<T>& handle;
};

template <class T>
class SharedAssetSlot final : public AssetSlot {
  public:
    explicit SharedAssetSlot(std::shared_ptr<T>& asset) : asset(asset) {}
    std::shared_ptr<Asset> Get() const override { return asset; }
    // Follows the same rule as HandleSlot: null clears the field, and an asset of the wrong type
    // is refused without touching the current one. The typed pointer shares ownership with the
    // value passed in.
    bool Set(const std::shared_ptr<Asset>& value) override {
        if (!value) {
            asset = nullptr;
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(value);
        if (!typed) {
            return false;
        }
        asset = std::move(typed);
        return true;
    }
    // The declared type of the field, not that of the asset it holds, so it is known even while
    // the field is empty.
    const std::type_info& Type() const override { return typeid(T); }

  private:
    std::shared_ptr<T>& asset;
};

template <class V>
class VectorAccess final : public ListAccess {
  public:
    explicit VectorAccess(V& list) : list(list) {}
    size_t Size() const override { return list.size(); }
    // Growing adds value-initialized elements and shrinking drops the tail. Either may move the
    // storage, so a reader has to resize before it visits elements.
    void Resize(size_t size) override { list.resize(size); }
    void VisitElement(FieldVisitor& visitor, size_t index) override;

  private:
    V& list;
};

}  // namespace detail

template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                  std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                  std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                  std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        // Enums travel as 64-bit integers and are assigned back whatever the direction, so a
        // visitor that only writes out must leave the number unchanged. No range check is made: a
        // number without an enumerator is stored as it is.
        std::int64_t raw = static_cast<std::int64_t>(value);
        Value(name, raw);
        value = static_cast<T>(raw);
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = std::remove_cvref_t<decltype(*value.Get())>;
        // Target was deduced inside decltype, which is not evaluated, so an empty handle is not
        // dereferenced here.
        detail::HandleSlot<Target> slot(value);
        Reference(name, slot);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        detail::SharedAssetSlot<typename T::element_type> slot(value);
        AssetReference(name, slot);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorAccess<T> access(value);
        List(name, access);
    } else if constexpr (detail::Visitable<T>) {
        // EndRecord is paired only with a BeginRecord that returned true; a refused record is
        // neither visited nor closed.
        if (BeginRecord(name)) {
            value.Visit(*this);
            EndRecord();
        }
    } else {
        // The condition depends on T, so it fails only when Field is instantiated with an
        // unsupported type.
        static_assert(sizeof(T) == 0, "this field type cannot be visited");
    }
}

template <class V>
void detail::VectorAccess<V>::VisitElement(FieldVisitor& visitor, size_t index) {
    // vector<bool> hands out proxies instead of bool references, so the element goes through a
    // local and is stored back.
    if constexpr (std::is_same_v<typename V::value_type, bool>) {
        bool element = list[index];
        visitor.Field("", element);
        list[index] = element;
    } else {
        visitor.Field("", list[index]);
    }
}

}  // namespace engine
