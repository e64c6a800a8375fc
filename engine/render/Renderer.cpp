/*
 * Draws 3D items, lines, particles and UI quads into a render target with OpenGL. Create builds
 * the three shader programs and two stock textures; Render3D then clears as asked and fills the
 * depth buffer that RenderLines and RenderParticles test against, so it comes before them, and
 * RenderUI goes on top. Lines, particles and UI become triangles in the shared geometry member,
 * which are uploaded and drawn with the unlit program, so its contents matter for one call only.
 * The drawing passes set the GL state they need and end with blending off and depth writes on.
 */
#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImmediateBuffer.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

constexpr int DOT_SIZE = 64;

// A white dot whose alpha falls off smoothly to the edge: the default particle.
Image SoftDot() {
    Image image(DOT_SIZE, DOT_SIZE);
    for (int y = 0; y < DOT_SIZE; ++y) {
        for (int x = 0; x < DOT_SIZE; ++x) {
            // Measured at pixel centres, so the dot is symmetric: x = 0 gives -0.984 and x = 63
            // gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / DOT_SIZE * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / DOT_SIZE * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full alpha up to half the radius, then a smoothstep down to 0 at the edge. At r =
            // 0.75, t is 0.5 and alpha 0.5, stored as 128; the corners lie beyond r = 1 and clamp
            // to 0.
            const float t = Math::Clamp01((1.0f - r) / 0.5f);
            const float alpha = t * t * (3.0f - 2.0f * t);
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(alpha * 255.0f + 0.5f)});
        }
    }
    return image;
}

std::string Concat(std::string_view a, std::string_view b) {
    std::string text(a);
    text += b;
    return text;
}

void SetColor(int location, const Color& c) {
    // A negative location means the program has no such uniform, so callers can offer a value to
    // any program.
    if (location >= 0) {
        glUniform4f(location, c.r, c.g, c.b, c.a);
    }
}

void SetMatrix(int location, const Matrix4& m) {
    if (location >= 0) {
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
    }
}

// Binds the target and sets the viewport to the camera's part of it; false when the
// device is gone or the target is empty.
bool BindViewport(RenderTarget& target, const Vector4& fraction) {
    const PixelSize size = target.Size();
    if (size.width <= 0 || size.height <= 0 || !target.Bind()) {
        return false;
    }
    // Edges are rounded, not widths, so neighbouring viewports meet without gap or overlap. Two
    // halves of a 101 pixel target become 0 to 51 and 51 to 101. Clamping cuts off whatever
    // reaches outside the target.
    const auto pixel = [](float f, int extent) {
        return static_cast<GLint>(std::lround(Math::Clamp01(f) * static_cast<float>(extent)));
    };
    const GLint x = pixel(fraction.x, size.width);
    const GLint y = pixel(fraction.y, size.height);
    const GLint right = pixel(fraction.x + fraction.z, size.width);
    const GLint top = pixel(fraction.y + fraction.w, size.height);
    // A part that rounds to no pixels also counts as nothing to draw, though the target is already
    // bound by then.
    if (right <= x || top <= y) {
        return false;
    }
    glViewport(x, y, right - x, top - y);
    // Only sets the rectangle; the scissor test is switched on by Render3D around its clear.
    glScissor(x, y, right - x, top - y);
    return true;
}

void UseAlphaBlending(bool additive) {
    glEnable(GL_BLEND);
    if (additive) {
        // Adds light to the colour and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha has its own factors so that it builds up as coverage: 0.5 over an opaque 1 gives
        // 0.5 + 1 x 0.5 = 1. With the colour's factors it would drop to 0.75, and an off-screen
        // target would turn partly see-through.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void BindTexture(int unit, const GpuTexture& texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture.Id());
}

}  // namespace

Renderer::Renderer(const ContextRef& context) : context(context) {}

// Defined here because the header only declares the classes its unique_ptr members hold, and
// deleting them needs the full types.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(GraphicsDevice& device) {
    const ContextRef context(device.Context());
    if (!context.Acquire()) {
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer(context));
    // Made after the context is acquired, which its constructor requires. It lives only until
    // Create returns, so a program must not keep the pointer.
    const ProgramBinaryCache cache(device.ProgramCacheFolder());
    renderer->litProgram =
        ShaderProgram::Build(context, "Lit", shaders::MESH_VERTEX,
                             Concat(shaders::LIT_PREAMBLE, shaders::MESH_FRAGMENT), &cache);
    renderer->partProgram =
        ShaderProgram::Build(context, "Part", shaders::MESH_VERTEX,
                             Concat(shaders::PART_PREAMBLE, shaders::MESH_FRAGMENT), &cache);
    renderer->unlitProgram = ShaderProgram::Build(context, "Unlit", shaders::UNLIT_VERTEX,
                                                  shaders::UNLIT_FRAGMENT, &cache);
    if (!renderer->litProgram || !renderer->partProgram || !renderer->unlitProgram) {
        return nullptr;
    }
    // Comes after the last build, since compiling again would need the compiler back.
    gl::ReleaseShaderCompiler();
    // The white texel stands in wherever no texture is given, so textured and plain drawing share
    // one shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    renderer->whiteTexture = GpuTexture::FromPixels(device, 1, 1, white);
    renderer->dotTexture = GpuTexture::Create(device, SoftDot());
    if (!renderer->whiteTexture || !renderer->dotTexture) {
        return nullptr;
    }
    renderer->immediate = std::make_unique<ImmediateBuffer>(context);
    return renderer;
}

ShaderProgram& Renderer::ProgramFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Part:
            return *partProgram;
        case ShaderKind::Unlit:
            return *unlitProgram;
        case ShaderKind::Lit:
            break;
    }
    return *litProgram;
}

// The program must already be in use, as glUniform calls act on the current one. Uniforms keep
// their values between draws, so the colour, factor and unfilled colour go back to their defaults
// first, or an item would show those of the item before it.
void Renderer::ApplyMaterial(ShaderProgram& program, const MaterialProperties* properties) {
    SetColor(program.Location(COLOR_PROPERTY), Color::White());
    const int factor = program.Location(FACTOR_PROPERTY);
    if (factor >= 0) {
        glUniform1f(factor, 1.0f);
    }
    SetColor(program.Location(UNFILLED_COLOR_PROPERTY), Color::White());
    const GpuTexture* mainTexture =
        properties != nullptr ? properties->GetTexture(MAIN_TEXTURE_PROPERTY) : nullptr;
    BindTexture(0, mainTexture != nullptr ? *mainTexture : *whiteTexture);
    if (properties == nullptr) {
        return;
    }
    for (const auto& [name, value] : properties->Floats()) {
        const int location = program.Location(name);
        if (location >= 0) {
            glUniform1f(location, value);
        }
    }
    for (const auto& [name, value] : properties->Colors()) {
        SetColor(program.Location(name), value);
    }
    // Unit 0 belongs to the main texture, so the others count from 1. Names the shader lacks use
    // up no unit: if the first of two extra textures is unknown to it, the second gets unit 1.
    int unit = 1;
    for (const auto& [name, texture] : properties->Textures()) {
        const int location = program.Location(name);
        if (name == MAIN_TEXTURE_PROPERTY || location < 0) {
            continue;
        }
        BindTexture(unit, *texture);
        glUniform1i(location, unit);
        ++unit;
    }
    // BindTexture leaves its unit active, so unit 0 is selected again for later code.
    glActiveTexture(GL_TEXTURE0);
}

RenderStats Renderer::Render3D(RenderTarget& target, const CameraView& camera,
                               const LightSetup& light, std::span<const DrawItem> items) {
    RenderStats stats;
    if (!BindViewport(target, camera.viewport)) {
        return stats;
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // The depth and colour masks also apply to glClear, so writes must be on before it.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clear != ClearFlags::None) {
        // glClear ignores the viewport. Without the scissor test a camera covering part of the
        // target would wipe the rest as well.
        glEnable(GL_SCISSOR_TEST);
        const Color& c = camera.clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
        gl::ClearDepth(1.0f);
        glClear(camera.clear == ClearFlags::ColorAndDepth
                    ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                    : GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // Opaque items grouped by shader; transparent ones far to near.
    const Matrix4 viewProjection = camera.projection * camera.view;
    order.clear();
    // Indexed by the item's place in items, not in order, so sorting order leaves the depths
    // matched to their items.
    depths.assign(items.size(), 0.0f);
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.mesh == nullptr || item.subMesh < 0 || item.subMesh >= item.mesh->SubMeshCount()) {
            ++stats.skippedItems;
            continue;
        }
        if (item.transparent) {
            const Vector3 centre = item.mesh->LocalBounds().center;
            depths[i] = (camera.view * (item.model * Vector4(centre, 1.0f))).z;
        }
        order.push_back(i);
    }
    // order holds indices, opaque ones first. Shader grouping saves program switches; the
    // transparent part is sorted by falling view z, which grows away from the camera, so depths 2,
    // 9, 5 are drawn as 9, 5, 2. The stable sorts keep list order among equals.
    const auto opaqueEnd = std::stable_partition(
        order.begin(), order.end(), [&](std::uint32_t i) { return !items[i].transparent; });
    std::stable_sort(order.begin(), opaqueEnd, [&](std::uint32_t a, std::uint32_t b) {
        return items[a].shader < items[b].shader;
    });
    std::stable_sort(opaqueEnd, order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depths[a] > depths[b]; });

    const Vector3 lightDirection = Math::Normalized(light.direction);
    ShaderProgram* current = nullptr;
    bool blending = false;
    for (std::uint32_t index : order) {
        const DrawItem& item = items[index];
        // Runs once at most: the partition put the transparent items last, so blending never has
        // to be switched back for an opaque one.
        if (item.transparent && !blending) {
            UseAlphaBlending(false);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        ShaderProgram& program = ProgramFor(item.shader);
        // The camera and light hold for the whole call, so they are set on a program switch only.
        // The depth order of transparent items can return to an earlier program, which then gets
        // them again.
        if (&program != current) {
            current = &program;
            glUseProgram(program.Id());
            SetMatrix(program.Location("uViewProjection"), viewProjection);
            const int direction = program.Location("uLightDirection");
            if (direction >= 0) {
                glUniform3f(direction, lightDirection.x, lightDirection.y, lightDirection.z);
                glUniform3f(program.Location("uLightColor"), light.color.r, light.color.g,
                            light.color.b);
                glUniform3f(program.Location("uAmbient"), light.ambient.r, light.ambient.g,
                            light.ambient.b);
            }
        }
        SetMatrix(program.Location("uModel"), item.model);
        const int normalMatrix = program.Location("uNormalMatrix");
        if (normalMatrix >= 0) {
            // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2,
            // 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the
            // stretched surface direction (2, -1, 0).
            const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        }
        ApplyMaterial(program, item.properties);
        const SubMesh& sub = item.mesh->GetSubMesh(item.subMesh);
        glBindVertexArray(item.mesh->VertexArrayId());
        // With an index buffer in the vertex array, the last argument is a byte offset: firstIndex
        // 36 becomes 144.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(std::size_t{sub.firstIndex} * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return stats;
}

// Draws whatever the caller has put into geometry, in one call. Depth is tested but not written,
// so these triangles hide behind solid items without hiding one another.
void Renderer::DrawImmediate(RenderTarget& target, const CameraView& camera,
                             const GpuTexture* texture, bool additive) {
    if (geometry.indices.empty() || !BindViewport(target, camera.viewport)) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    UseAlphaBlending(additive);
    glUseProgram(unlitProgram->Id());
    SetMatrix(unlitProgram->Location("uViewProjection"), camera.projection * camera.view);
    // The vertices are already in world space. Model and colour are reset because Render3D uses
    // the same program and leaves its last item's values there.
    SetMatrix(unlitProgram->Location("uModel"), Matrix4(1.0f));
    SetColor(unlitProgram->Location(COLOR_PROPERTY), Color::White());
    BindTexture(0, texture != nullptr ? *texture : *whiteTexture);
    immediate->Upload(geometry);
    immediate->Draw(0, geometry.indices.size());
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::RenderLines(RenderTarget& target, const CameraView& camera,
                           std::span<const LineStrip> lines) {
    geometry.Clear();
    const CameraFrame frame = CameraFrameOf(camera);
    for (const LineStrip& line : lines) {
        // All strips go into one buffer and one draw call, so where they overlap they blend in
        // list order.
        AppendLineStrip(line, frame, geometry);
    }
    DrawImmediate(target, camera, nullptr, false);
}

void Renderer::RenderParticles(RenderTarget& target, const CameraView& camera,
                               const ParticleBatch& batch) {
    geometry.Clear();
    const bool additive = batch.blend == ParticleBlend::Additive;
    // The flag is true for alpha blending only, where the order shows; additive light sums to the
    // same result in any order. order is borrowed as scratch space, so nothing from Render3D
    // survives in it.
    AppendParticles(batch.particles, CameraFrameOf(camera), !additive, order, geometry);
    DrawImmediate(target, camera, batch.texture != nullptr ? batch.texture : dotTexture.get(),
                  additive);
}

void Renderer::RenderUI(RenderTarget& target, std::span<const UiQuad> quads) {
    const PixelSize size = target.Size();
    if (quads.empty() || !BindViewport(target, {0.0f, 0.0f, 1.0f, 1.0f})) {
        return;
    }
    // Consecutive quads with the same texture share one draw call.
    struct Run {
        const GpuTexture* texture;
        std::size_t first;
        std::size_t count;
    };
    std::vector<Run> runs;
    geometry.Clear();
    // A software rasteriser spends milliseconds on every full-screen layer: the ones under
    // the last quad that hides the whole target are left out.
    const auto hiding = std::find_if(quads.rbegin(), quads.rend(), [&](const UiQuad& quad) {
        return HidesTarget(quad, size.width, size.height);
    });
    // The reverse search finds the topmost hiding quad, and the distance to rend minus 1 is its
    // index. If quad 3 of 0 to 4 hides the target, that is 4 - 1 = 3, and quads 3 and 4 are drawn.
    const std::span<const UiQuad> shown =
        hiding == quads.rend() ? quads : quads.subspan(quads.rend() - hiding - 1);
    for (const UiQuad& quad : shown) {
        const std::size_t first = geometry.indices.size();
        AppendUiQuad(quad, geometry);
        const std::size_t count = geometry.indices.size() - first;
        // A quad that added no indices starts no run, so its neighbours can still be joined across
        // it.
        if (count == 0) {
            continue;
        }
        const GpuTexture* texture = quad.texture != nullptr ? quad.texture : whiteTexture.get();
        // Only neighbours are joined, because list order decides what lies on top. Textures A, A,
        // B, A at 6 indices each give the runs A (0, 12), B (12, 6) and A (18, 6).
        if (!runs.empty() && runs.back().texture == texture) {
            runs.back().count += count;
        } else {
            runs.push_back({texture, first, count});
        }
    }
    if (runs.empty()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    UseAlphaBlending(false);
    glUseProgram(unlitProgram->Id());
    // Maps target pixels with the origin at the bottom left to clip space: on a target 800 wide, x
    // = 400 lands at 0.
    const Matrix4 pixels =
        glm::ortho(0.0f, static_cast<float>(size.width), 0.0f, static_cast<float>(size.height));
    SetMatrix(unlitProgram->Location("uViewProjection"), pixels);
    SetMatrix(unlitProgram->Location("uModel"), Matrix4(1.0f));
    SetColor(unlitProgram->Location(COLOR_PROPERTY), Color::White());
    // One upload serves all runs; each then draws its own range of the indices.
    immediate->Upload(geometry);
    for (const Run& run : runs) {
        BindTexture(0, *run.texture);
        immediate->Draw(run.first, run.count);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Clear(RenderTarget& target, const Color& color) {
    if (!BindViewport(target, {0.0f, 0.0f, 1.0f, 1.0f})) {
        return;
    }
    // Both masks limit glClear, so they are opened first. The scissor test is not enabled here, as
    // Render3D turns it off after its own clear, so the whole target is covered.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    gl::ClearDepth(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
