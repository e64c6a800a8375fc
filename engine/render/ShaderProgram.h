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

class ShaderProgram {
  public:
    // Nullptr with a logged error (the compiler's log, named by name) when it fails.
    static std::unique_ptr<ShaderProgram> Build(const ContextRef& context, std::string_view name,
                                                std::string_view vertexSource,
                                                std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    std::uint32_t Id() const { return id; }
    // -1 when the program has no such uniform. Looked up once per name.
    int Location(std::string_view uniform);

  private:
    ShaderProgram(const ContextRef& context, std::uint32_t id) : context(context), id(id) {}

    ContextRef context;
    std::uint32_t id;
    std::vector<std::pair<std::string, int>> locations;
};

}  // namespace engine
