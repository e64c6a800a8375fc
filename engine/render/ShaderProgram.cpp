/*
 * Builds linked GLSL programs from a vertex and a fragment source and answers uniform lookups on
 * them. Build needs the context acquired first, then tries the binary cache, and only on a miss
 * compiles both stages, links them and offers the result to the cache. All failures return null
 * with nothing left allocated in GL. The destructor makes its GL call only if the context can
 * still be acquired.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlApi.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/VertexLayout.h"

namespace engine {

namespace {

// The length GL reports counts the terminating NUL and is 0 when there is no log, so the buffer
// gets at least one byte and is then cut at the first NUL.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

// Returns 0 after logging when the stage does not compile. Header and source go in as two strings
// with explicit lengths, because a string_view need not end in NUL; the header comes first since
// #version must precede all other code.
GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    const char* texts[] = {shaders::VERSION_HEADER.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(shaders::VERSION_HEADER.size()),
                             static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, texts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader " + std::string(name) +
                   (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Build(const ContextRef& context,
                                                    std::string_view name,
                                                    std::string_view vertexSource,
                                                    std::string_view fragmentSource,
                                                    const ProgramBinaryCache* cache) {
    if (!context.Acquire()) {
        return nullptr;
    }
    const bool cached = cache != nullptr && cache->Usable();
    const std::uint64_t key = cached ? cache->Key(vertexSource, fragmentSource) : 0;
    if (cached) {
        if (const GLuint kept = cache->Load(name, key); kept != 0) {
            return std::unique_ptr<ShaderProgram>(new ShaderProgram(context, kept, true));
        }
    }
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages were compiled before this test, so one run logs the errors of both.
    // glDeleteShader ignores 0, so the stage that failed needs no check.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings and the retrievable hint take effect at the next link, so they must come before
    // glLinkProgram. Binding a name the shader lacks is no error, as with aNormal in UNLIT_VERTEX.
    glBindAttribLocation(program, ATTRIBUTE_POSITION, "aPosition");
    glBindAttribLocation(program, ATTRIBUTE_NORMAL, "aNormal");
    glBindAttribLocation(program, ATTRIBUTE_COLOR, "aColor");
    glBindAttribLocation(program, ATTRIBUTE_UV, "aUv");
#if !defined(__EMSCRIPTEN__)
    if (cached) {
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
#endif
    glLinkProgram(program);
    // Still attached, the shaders are only marked here and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader " + std::string(name) + " does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    if (cached) {
        cache->Store(name, key, program);
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(context, program, false));
}

ShaderProgram::~ShaderProgram() {
    if (context.Acquire()) {
        glDeleteProgram(id);
    }
}

int ShaderProgram::Location(std::string_view uniform) {
    for (const auto& [known, location] : locations) {
        if (known == uniform) {
            return location;
        }
    }
    const std::string name(uniform);
    const int location = glGetUniformLocation(id, name.c_str());
    // A result of -1 is kept too, so a missing uniform is not asked for again.
    locations.emplace_back(name, location);
    return location;
}

}  // namespace engine
