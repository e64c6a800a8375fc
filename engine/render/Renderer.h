#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/ContextRef.h"
#include "engine/render/ImmediateGeometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GraphicsDevice;
class ImmediateBuffer;
class RenderTarget;
class ShaderProgram;
class GpuTexture;

// Draws frames from plain data: 3D items seen by a camera, lines and particles in the same
// depth buffer, and a UI pass on top. Knows nothing of scene objects.
class Renderer {
  public:
    // Nullptr with a logged error when the shaders do not build.
    static std::unique_ptr<Renderer> Create(GraphicsDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the camera's viewport as its flags say, then draws the opaque items (depth
    // tested and written) and then the transparent ones back to front (by the view depth of
    // their bounds' centre) with alpha blending and no depth writes.
    RenderStats Render3D(RenderTarget& target, const CameraView& camera, const LightSetup& light,
                         std::span<const DrawItem> items);
    // Without clearing: camera-facing ribbons, depth tested against what is drawn, blended.
    void RenderLines(RenderTarget& target, const CameraView& camera,
                     std::span<const LineStrip> lines);
    // Without clearing: camera-facing squares, depth tested, sorted back to front for
    // alpha blending.
    void RenderParticles(RenderTarget& target, const CameraView& camera,
                         const ParticleBatch& batch);
    // Over the whole target, without depth, in list order (later quads on top).
    void RenderUI(RenderTarget& target, std::span<const UiQuad> quads);
    // Clears colour and depth of the whole target.
    void Clear(RenderTarget& target, const Color& color);

  private:
    explicit Renderer(const ContextRef& context);
    ShaderProgram& ProgramFor(ShaderKind kind);
    void ApplyMaterial(ShaderProgram& program, const MaterialProperties* properties);
    void DrawImmediate(RenderTarget& target, const CameraView& camera, const GpuTexture* texture,
                       bool additive);

    ContextRef context;
    std::unique_ptr<ShaderProgram> litProgram;
    std::unique_ptr<ShaderProgram> partProgram;
    std::unique_ptr<ShaderProgram> unlitProgram;
    std::unique_ptr<GpuTexture> whiteTexture;
    std::unique_ptr<GpuTexture> dotTexture;
    std::unique_ptr<ImmediateBuffer> immediate;
    // Scratch space kept between frames.
    ImmediateGeometry geometry;
    std::vector<std::uint32_t> order;
    std::vector<float> depths;
};

}  // namespace engine
