#pragma once

// Internal to engine/render: one linked GLSL program and its uniform locations.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/ContextRef.h"

namespace engine {

class ProgramBinaryCache;

class ShaderProgram {
  public:
    // Nullptr with a logged error (the compiler's log, named by name) when it fails. With a
    // cache, a kept binary of the same sources is used instead of the compiler, and a freshly
    // compiled program is kept for the next start.
    static std::unique_ptr<ShaderProgram> Build(const ContextRef& context, std::string_view name,
                                                std::string_view vertexSource,
                                                std::string_view fragmentSource,
                                                const ProgramBinaryCache* cache = nullptr);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    std::uint32_t Id() const { return id; }
    // True when the program came from the cache's binary rather than the compiler.
    bool FromBinary() const { return fromBinary; }
    // -1 when the program has no such uniform. Looked up once per name.
    int Location(std::string_view uniform);

  private:
    ShaderProgram(const ContextRef& context, std::uint32_t id, bool fromBinary)
        : context(context), id(id), fromBinary(fromBinary) {}

    ContextRef context;
    std::uint32_t id;
    bool fromBinary;
    std::vector<std::pair<std::string, int>> locations;
};

}  // namespace engine
