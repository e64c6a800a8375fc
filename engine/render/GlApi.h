#pragma once

// Internal to engine/render: the OpenGL entry points. Desktop OpenGL 3.3 core through epoxy;
// OpenGL ES 3.0 (WebGL 2) in the browser, where the calls the engine makes are the same but
// for a few spellings (below) and the shaders' version line (ShaderSources.h).

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

inline void ClearDepth(float depth) {
#if defined(__EMSCRIPTEN__)
    glClearDepthf(depth);
#else
    glClearDepth(depth);
#endif
}

}  // namespace engine::gl
