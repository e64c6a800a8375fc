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

// Drops the compiler's built-in function library (some megabytes on Mesa) once every program
// is linked; the driver rebuilds it if a shader is compiled later. Desktop OpenGL has the call
// from 4.1 or with ARB_ES2_compatibility; WebGL treats it as a no-op.
inline void ReleaseShaderCompiler() {
#if defined(__EMSCRIPTEN__)
    glReleaseShaderCompiler();
#else
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) {
        glReleaseShaderCompiler();
    }
#endif
}

}  // namespace engine::gl
