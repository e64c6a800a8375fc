#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to an engine object. It reads as false once the object has been
// destroyed, and reaching through it then throws MissingObjectError instead of touching
// freed memory. Two handles are equal when they name the same object.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    explicit Handle(T* object) : ptr(object) {
        if (object) {
            life = object->LifeToken();
        }
    }
    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : ptr(other.Get()) {
        if (ptr) {
            life = ptr->LifeToken();
        }
    }

    // The object, or nullptr when there is none or it is gone.
    T* Get() const { return life.expired() ? nullptr : ptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Equality is identity (the same object, not just the same address: a new object at
    // a freed address is another object); a destroyed object's handle equals nullptr.
    friend bool operator==(const Handle& a, const Handle& b) {
        return a.ptr == b.ptr && SameLife(a.life, b.life);
    }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b) {
        return static_cast<const void*>(a.Raw()) == static_cast<const void*>(b.Raw()) &&
               SameLife(a.life, b.LifeOfHandle());
    }

    const std::weak_ptr<const void>& LifeOfHandle() const { return life; }

    // Dynamic cast to a related type; an empty handle when the object is not a U.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    // The address the handle was made from, live or not: a stable identity for maps.
    const T* Raw() const { return ptr; }

  private:
    static bool SameLife(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }

    T& Checked() const {
        T* object = Get();
        if (!object) {
            throw MissingObjectError("the object of type " + TypeDisplayName(typeid(T)) +
                                     (ptr ? " has been destroyed" : " is not set"));
        }
        return *object;
    }

    T* ptr = nullptr;
    std::weak_ptr<const void> life;
};

template <class T>
Handle<T> HandleOf(T* object) {
    return Handle<T>(object);
}
template <class T>
Handle<T> HandleOf(T& object) {
    return Handle<T>(&object);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const noexcept {
        return std::hash<const void*>()(h.Raw());
    }
};
