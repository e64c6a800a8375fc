#pragma once

// Internal to engine/render: the SDL window and GL context behind a GraphicsDevice.

#include <SDL2/SDL.h>

#include "engine/render/ContextRef.h"

namespace engine {

class GlContext {
  public:
    // Takes ownership of both, and of one reference to SDL's video subsystem.
    GlContext(SDL_Window* window, SDL_GLContext context) : window(window), context(context) {}
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* Window() const { return window; }

    // Makes this context current when another one is (several devices may exist, e.g.
    // in tests). Cheap when it already is.
    void EnsureCurrent() const;

  private:
    SDL_Window* window;
    SDL_GLContext context;
};

}  // namespace engine
