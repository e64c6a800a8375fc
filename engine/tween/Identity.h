#pragma once

#include <memory>

namespace engine {

// What tweens are tagged with: any object's address serves.
using TweenId = const void*;

// A private tween identifier: each instance names a fresh, unique id. A copy gets its own
// new id (copying a component must not make it share tweens with the original); assigning
// keeps the id of the object assigned to. A moved-from identity has no id (nullptr).
class Identity {
  public:
    Identity() : token(std::make_shared<const char>(0)) {}
    Identity(const Identity&) : Identity() {}
    Identity(Identity&&) noexcept = default;
    Identity& operator=(const Identity&) { return *this; }
    Identity& operator=(Identity&&) noexcept { return *this; }
    ~Identity() = default;

    TweenId Id() const { return token.get(); }

  private:
    std::shared_ptr<const char> token;
};

}  // namespace engine
