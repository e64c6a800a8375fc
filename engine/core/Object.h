#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

// A readable type name for messages ("game::ObjectPart"), not the compiler's mangled one.
std::string TypeDisplayName(const std::type_info& type);

// Raised when code reaches through a handle whose object has been destroyed.
class MissingObjectError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Base of everything handles can point at: scene objects, components, content assets.
// The life token expires when the object is gone; handles and tweens watch it.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> LifeToken() const { return life; }

  private:
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
};

}  // namespace engine
