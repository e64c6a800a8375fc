/*
 * Tears down an SDL window with its GL context, and makes that context current whenever a
 * ContextRef is acquired while it still lives.
 */
#include "engine/render/GlContext.h"

namespace engine {

GlContext::~GlContext() {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::EnsureCurrent() const {
    if (SDL_GL_GetCurrentContext() != context) {
        SDL_GL_MakeCurrent(window, context);
    }
}

std::shared_ptr<GlContext> ContextRef::Acquire() const {
    auto live = context.lock();
    if (live) {
        live->EnsureCurrent();
    }
    return live;
}

}  // namespace engine
