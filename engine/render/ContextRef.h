#pragma once

#include <memory>

namespace engine {

class GlContext;

// How a GPU resource reaches its device's GL context. GL work runs only while the device
// lives: once it is gone the context, and every GL object in it, has already been freed.
class ContextRef {
  public:
    ContextRef() = default;
    explicit ContextRef(const std::shared_ptr<GlContext>& context) : context(context) {}

    // The context, made current; null when the device is gone.
    std::shared_ptr<GlContext> Acquire() const;

  private:
    std::weak_ptr<GlContext> context;
};

}  // namespace engine
