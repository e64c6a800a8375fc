#pragma once

// Internal to engine/render: the vertex and index buffer refilled by each immediate pass.

#include <cstdint>
#include <memory>

#include "engine/render/ContextRef.h"
#include "engine/render/ImmediateGeometry.h"

namespace engine {

class ImmediateBuffer {
  public:
    explicit ImmediateBuffer(const ContextRef& context);
    ~ImmediateBuffer();
    ImmediateBuffer(const ImmediateBuffer&) = delete;
    ImmediateBuffer& operator=(const ImmediateBuffer&) = delete;

    // Uploads the geometry and leaves the vertex array bound.
    void Upload(const ImmediateGeometry& geometry);
    // Draws count indices starting at first (of the last upload).
    void Draw(std::size_t first, std::size_t count) const;

  private:
    ContextRef context;
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
};

}  // namespace engine
