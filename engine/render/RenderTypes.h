#pragma once

#include <span>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialProperties.h"

namespace engine {

class GpuMesh;
class GpuTexture;

enum class ClearFlags { None, Depth, ColorAndDepth };

// One camera's look at the world. view takes world points into camera space, where the
// camera looks along +z with y up and x right (a left-handed look: see Projection.h).
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Color clearColor = Color::Black();
    ClearFlags clear = ClearFlags::ColorAndDepth;
    // Part of the target drawn into, in fractions of its size: x, y from the bottom left,
    // then width and height.
    Vector4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
};

// One directional light and ambient light; lit colour = base x (ambient + color x
// max(0, n . -direction)).
struct LightSetup {
    Vector3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels, world space
    Color color = Color::White();
    Color ambient{0.3f, 0.3f, 0.3f, 1.0f};
};

// One sub-mesh to draw in Render3D. mesh and properties are borrowed for the call only;
// null properties means every shader default.
struct DrawItem {
    const GpuMesh* mesh = nullptr;
    int subMesh = 0;
    ShaderKind shader = ShaderKind::Lit;
    const MaterialProperties* properties = nullptr;
    Matrix4 model{1.0f};
    // Drawn after the opaque items, back to front, blended by alpha, without depth writes.
    bool transparent = false;
};

// A polyline drawn as a ribbon of the given world width that faces the camera.
struct LineStrip {
    std::span<const Vector3> points;
    float width = 0.1f;
    Color color = Color::White();
};

// A camera-facing square of the given world size.
struct BillboardParticle {
    Vector3 position{0.0f};
    float size = 1.0f;
    Color color = Color::White();
    float rotation = 0.0f;  // degrees, counter-clockwise on screen
};

enum class ParticleBlend { Alpha, Additive };

struct ParticleBatch {
    std::span<const BillboardParticle> particles;
    const GpuTexture* texture = nullptr;  // null: a soft round dot
    ParticleBlend blend = ParticleBlend::Alpha;
};

struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Values of UiQuad::fillOrigin.
inline constexpr int FILL_ORIGIN_LEFT = 0;  // Horizontal
inline constexpr int FILL_ORIGIN_RIGHT = 1;
inline constexpr int FILL_ORIGIN_BOTTOM = 0;  // Vertical
inline constexpr int FILL_ORIGIN_TOP = 1;
inline constexpr int RADIAL_ORIGIN_BOTTOM = 0;  // Radial360
inline constexpr int RADIAL_ORIGIN_RIGHT = 1;
inline constexpr int RADIAL_ORIGIN_TOP = 2;
inline constexpr int RADIAL_ORIGIN_LEFT = 3;

// A coloured, optionally textured, optionally partly filled rectangle of the UI pass.
struct UiQuad {
    // In target pixels, origin at the bottom left, before transform.
    UiRect rect;
    // Applied to the rectangle's corners, for rotated or scaled elements; identity keeps
    // rect in target pixels.
    Matrix4 transform{1.0f};
    Color color = Color::White();
    const GpuTexture* texture = nullptr;  // borrowed for the call; null: plain colour
    UiRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // The shown part: Horizontal and Vertical cut the rectangle (and its uv) at fillAmount
    // from fillOrigin; Radial360 shows a sector of fillAmount x 360 degrees around the
    // centre, starting at fillOrigin's edge, clockwise or not.
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
};

struct RenderStats {
    int drawCalls = 0;
    int skippedItems = 0;  // no mesh, or a sub-mesh index outside the mesh
};

}  // namespace engine
