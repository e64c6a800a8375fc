/*
 * Renders small scenes into an offscreen target and compares single pixels with colours worked out
 * by hand. A test builds meshes and draw items, passes them with a camera and a light to the
 * renderer, then reads the target back. The camera and light helpers keep the expected colours
 * simple: a fixed view of the origin, and a light that changes nothing. Covered are shading,
 * sub-meshes, depth, blending order, lines, particles and viewports. Some pictures are also saved
 * for looking at, but no test compares them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Projection.h"

namespace engine::test {
namespace {

constexpr int SIZE = 128;

// Camera at (0, 0, -5) looking along +z at the origin.
CameraView FrontCamera(const Color& clear = Color::Black()) {
    CameraView camera;
    camera.view = ViewMatrix({0, 0, -5}, Quaternion(1, 0, 0, 0));
    // At the origin, 5 units away, the view reaches 5 * tan(30) = 2.9 units from the middle. A box
    // of size 2 fills the centre and leaves the corners showing the clear colour.
    camera.projection = PerspectiveProjection(60, 1, 0.1f, 50);
    camera.clearColor = clear;
    return camera;
}

// Light that leaves every colour as it is.
LightSetup FlatLight() {
    LightSetup light;
    // Black removes the directional part and white ambient multiplies each colour by 1, so
    // expected pixels are simply the material or vertex colours.
    light.color = Color::Black();
    light.ambient = Color::White();
    return light;
}

Rgba8 Centre(const Image& image) {
    // With an even size no pixel lies exactly in the middle; in a picture of 128 this takes (64,
    // 64).
    return image.At(image.width / 2, image.height / 2);
}

class SceneRender : public RenderTest {};

TEST_F(SceneRender, LitCubeShowsItsShadedColourOverTheClearColour) {
    auto cube = GpuMesh::Create(*device, MakeBox({2, 2, 2}, {0.8f, 0.2f, 0.1f}));
    ASSERT_NE(cube, nullptr);
    auto target = MakeTarget(SIZE, SIZE);
    const Color clear(0.1f, 0.2f, 0.3f, 1.0f);
    LightSetup light;
    light.direction = {0, 0, 1};  // straight onto the front face
    light.color = {0.5f, 0.5f, 0.5f, 1};
    light.ambient = {0.25f, 0.25f, 0.25f, 1};
    MaterialProperties material;
    material.SetColor(COLOR_PROPERTY, {1, 1, 1, 1});
    // The 0 picks the first sub-mesh, the matrix is the model transform and the last flag marks
    // transparent items. The item points to the mesh and material, so both must outlive the render
    // call.
    const DrawItem item{cube.get(), 0, ShaderKind::Lit, &material, Matrix4(1.0f), false};

    const RenderStats stats = renderer->Render3D(*target, FrontCamera(clear), light, {&item, 1});
    const Image image = target->ReadPixels();
    Save(image, "lit_cube_front");

    EXPECT_EQ(stats.drawCalls, 1);
    // The face meets the light head-on, so ambient and light add up to 0.25 + 0.5 = 0.75.
    // Multiplied by the box colour this gives 0.8 * 0.75 = 0.6, 0.15 and 0.075.
    EXPECT_THAT(Centre(image), NearColor(ToRgba8({0.6f, 0.15f, 0.075f, 1}), 2));
    EXPECT_THAT(image.At(0, 0), NearColor(ToRgba8(clear), 1));
    EXPECT_THAT(image.At(SIZE - 1, SIZE - 1), NearColor(ToRgba8(clear), 1));
}

TEST_F(SceneRender, TurnedCubeShadesItsFacesDifferently) {
    auto cube = GpuMesh::Create(*device, MakeBox({2, 2, 2}, {0.9f, 0.9f, 0.9f}));
    auto target = MakeTarget(256, 256);
    LightSetup light;
    // This is the direction the light travels, so a negative y means it comes from above.
    light.direction = {0.5f, -1.0f, 0.8f};
    const Matrix4 model = Math::TRS({0, 0, 0}, Math::Euler({-30, 40, 0}), {1, 1, 1});
    const DrawItem item{cube.get(), 0, ShaderKind::Lit, nullptr, model, false};
    const CameraView camera = FrontCamera({0.2f, 0.2f, 0.25f});
    renderer->Render3D(*target, camera, light, {&item, 1});
    const Image image = target->ReadPixels();
    Save(image, "lit_cube_turned");
    // Finds the brightness of a face by projecting a point just beneath its centre, 0.9 of the way
    // out from the middle of the box, with the camera used for rendering. The box is grey, so the
    // red channel alone will do. Screen points count y from the bottom, hence PixelFromBottom.
    auto face = [&](const Vector3& local) {
        const Vector3 world(model * Vector4(local * 0.9f, 1.0f));
        const Vector3 p = WorldToScreenPoint(camera.view, camera.projection, {256, 256}, world);
        return PixelFromBottom(image, static_cast<int>(p.x), static_cast<int>(p.y)).r;
    };
    // Lit from above: the top face is the brightest, the two side faces differ.
    const int top = face({0, 1, 0});
    const int front = face({0, 0, -1});
    const int side = face({1, 0, 0});
    EXPECT_GT(top, front);
    EXPECT_GT(top, side);
    EXPECT_NE(front, side);
    // The background's red is 0.2 * 255 = 51, so a sample that missed the cube could not pass.
    EXPECT_GT(std::min(front, side), 51);  // brighter than the background
}

// How far a part is filled, from 0 to 1, and the colour that must then appear at the centre of the
// picture.
struct PartCase {
    float factor;
    Color expected;
};

class PartShader : public SceneRender, public ::testing::WithParamInterface<PartCase> {};

TEST_P(PartShader, BlendsFromUnfilledToOwnColour) {
    const Color own(0.9f, 0.5f, 0.1f, 1.0f);
    const Color unfilled(0.2f, 0.4f, 0.8f, 1.0f);
    auto cube = GpuMesh::Create(*device, MakeBox({2, 2, 2}, own));
    auto target = MakeTarget(SIZE, SIZE);
    MaterialProperties material;
    // Factor 0 shows the unfilled colour and 1 the mesh's own. At 0.5 it is their average, for red
    // (0.2 + 0.9) / 2 = 0.55.
    material.SetFloat(FACTOR_PROPERTY, GetParam().factor);
    material.SetColor(UNFILLED_COLOR_PROPERTY, unfilled);
    const DrawItem item{cube.get(), 0, ShaderKind::Part, &material, Matrix4(1.0f), false};
    renderer->Render3D(*target, FrontCamera(), FlatLight(), {&item, 1});
    const Image image = target->ReadPixels();
    // The factor goes into the name as a percentage, so the three cases write separate files
    // ending in 0, 50 and 100.
    Save(image, "part_factor_" + std::to_string(static_cast<int>(GetParam().factor * 100)));
    EXPECT_THAT(Centre(image), NearColor(ToRgba8(GetParam().expected), 2));
}

INSTANTIATE_TEST_SUITE_P(Factors, PartShader,
                         ::testing::Values(PartCase{0.0f, {0.2f, 0.4f, 0.8f, 1}},
                                           PartCase{1.0f, {0.9f, 0.5f, 0.1f, 1}},
                                           PartCase{0.5f, {0.55f, 0.45f, 0.45f, 1}}));

TEST_F(SceneRender, PartWithoutPropertiesShowsItsOwnColours) {
    auto cube = GpuMesh::Create(*device, MakeBox({2, 2, 2}, {0.3f, 0.7f, 0.2f}));
    auto target = MakeTarget(SIZE, SIZE);
    // Without a material the shader has to fall back to the fully filled look, and must not pick
    // up values set by an earlier draw.
    const DrawItem item{cube.get(), 0, ShaderKind::Part, nullptr, Matrix4(1.0f), false};
    renderer->Render3D(*target, FrontCamera(), FlatLight(), {&item, 1});
    EXPECT_THAT(Centre(target->ReadPixels()), NearColor(ToRgba8({0.3f, 0.7f, 0.2f, 1}), 2));
}

TEST_F(SceneRender, SubMeshesDrawOnlyTheirRange) {
    // Two quads side by side in one mesh; sub-mesh 1 is the right one.
    MeshData data = MakeQuad({2, 2}, {1, 0, 0, 1});
    const MeshData right = MakeQuad({2, 2}, {0, 1, 0, 1});
    for (std::size_t i = 0; i < right.positions.size(); ++i) {
        data.positions.push_back(right.positions[i] + Vector3(2.5f, 0, 0));
        data.colors.push_back(right.colors[i]);
    }
    // Only positions and colours were extended to 8 entries. Normals and uvs still have 4, and a
    // mesh with arrays of unequal length is refused, so these optional ones are dropped.
    data.normals.clear();
    data.uvs.clear();
    for (std::uint32_t i : right.indices) {
        // The right quad's vertices were appended after the left quad's 4, so its indices 0 to 3
        // become 4 to 7.
        data.indices.push_back(i + 4);
    }
    // Each entry is a first index and an index count; a quad takes 6 indices for its two
    // triangles.
    data.subMeshes = {{0, 6}, {6, 6}};
    auto mesh = GpuMesh::Create(*device, data);
    ASSERT_NE(mesh, nullptr);
    auto target = MakeTarget(SIZE, SIZE);
    // The first item moves the right quad back by 2.5 to the centre, where green must show. The
    // second asks for sub-mesh 2 when only 0 and 1 exist, and the third has no mesh. Both must be
    // skipped and counted without stopping the draw.
    const DrawItem items[] = {
        {mesh.get(), 1, ShaderKind::Unlit, nullptr,
         Math::TRS({-2.5f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}), false},
        {mesh.get(), 2, ShaderKind::Unlit, nullptr, Matrix4(1.0f), false},
        {nullptr, 0, ShaderKind::Unlit, nullptr, Matrix4(1.0f), false},
    };
    const RenderStats stats = renderer->Render3D(*target, FrontCamera(), FlatLight(), items);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.skippedItems, 2);
    EXPECT_THAT(Centre(target->ReadPixels()), NearColor(Rgba8{0, 255, 0, 255}, 1));
}

TEST_F(SceneRender, NearerOpaqueItemHidesTheFartherOneInAnyOrder) {
    auto quad = GpuMesh::Create(*device, MakeQuad({2, 2}));
    auto target = MakeTarget(SIZE, SIZE);
    MaterialProperties red;
    red.SetColor(COLOR_PROPERTY, {1, 0, 0, 1});
    MaterialProperties blue;
    blue.SetColor(COLOR_PROPERTY, {0, 0, 1, 1});
    const Matrix4 near = Math::TRS({0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1});
    // Tripled in size, the farther quad still looks larger than the near one and covers the
    // centre. It also comes second in the list, so red survives only if depth decides and not the
    // drawing order.
    const Matrix4 far = Math::TRS({0, 0, 1}, {1, 0, 0, 0}, {3, 3, 1});
    const DrawItem items[] = {{quad.get(), 0, ShaderKind::Unlit, &red, near, false},
                              {quad.get(), 0, ShaderKind::Unlit, &blue, far, false}};
    renderer->Render3D(*target, FrontCamera(), FlatLight(), items);
    EXPECT_THAT(Centre(target->ReadPixels()), NearColor(Rgba8{255, 0, 0, 255}, 1));
}

TEST_F(SceneRender, TransparentItemsBlendBackToFrontWhateverTheListOrder) {
    auto quad = GpuMesh::Create(*device, MakeQuad({2, 2}));
    auto target = MakeTarget(SIZE, SIZE);
    MaterialProperties green;
    green.SetColor(COLOR_PROPERTY, {0, 1, 0, 0.5f});
    MaterialProperties red;
    red.SetColor(COLOR_PROPERTY, {1, 0, 0, 0.5f});
    const Matrix4 near = Matrix4(1.0f);
    const Matrix4 far = Math::TRS({0, 0, 1}, {1, 0, 0, 0}, {1, 1, 1});
    // Near first in the list: drawn far first, the near green ends on top.
    const DrawItem items[] = {{quad.get(), 0, ShaderKind::Unlit, &green, near, true},
                              {quad.get(), 0, ShaderKind::Unlit, &red, far, true}};
    renderer->Render3D(*target, FrontCamera(), FlatLight(), items);
    const Image image = target->ReadPixels();
    Save(image, "transparent_order");
    const Rgba8 centre = Centre(image);
    // Over black, the far red leaves 0.5 red. The near green then halves that to 0.25, or 64, and
    // adds 0.5 green, or 128. Drawn the other way round, the two values would be swapped.
    EXPECT_NEAR(centre.r, 64, 2);
    EXPECT_NEAR(centre.g, 128, 2);
    EXPECT_EQ(centre.b, 0);
}

TEST_F(SceneRender, LinesAndParticlesDrawCameraFacingAndDepthTested) {
    auto quad = GpuMesh::Create(*device, MakeQuad({1, 1}));
    auto target = MakeTarget(SIZE, SIZE);
    MaterialProperties blue;
    blue.SetColor(COLOR_PROPERTY, {0, 0, 1, 1});
    // A blue square in front of the line's left part hides it.
    const DrawItem cover{
        quad.get(), 0, ShaderKind::Unlit, &blue, Math::TRS({-1.5f, 0, -1}, {1, 0, 0, 0}, {1, 1, 1}),
        false};
    const CameraView camera = FrontCamera();
    // Must come first: it clears the target and leaves the cover's depth behind, which the line
    // and particle passes below are tested against.
    renderer->Render3D(*target, camera, FlatLight(), {&cover, 1});

    const std::vector<Vector3> points{{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    const LineStrip line{points, 0.3f, {1, 1, 0, 1}};
    renderer->RenderLines(*target, camera, {&line, 1});
    const BillboardParticle particle{{0, 1.2f, 0}, 0.8f, {1, 0, 1, 1}, 0};
    renderer->RenderParticles(*target, camera, {{&particle, 1}});
    const Image image = target->ReadPixels();
    Save(image, "lines_particles");

    const Vector2 viewport(SIZE, SIZE);
    auto pixel = [&](const Vector3& world) {
        const Vector3 p = WorldToScreenPoint(camera.view, camera.projection, viewport, world);
        return PixelFromBottom(image, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_THAT(pixel({1, 0, 0}), NearColor(Rgba8{255, 255, 0, 255}, 1));
    EXPECT_THAT(pixel({1, 0.3f, 0}), NearColor(Rgba8{0, 0, 0, 255}, 1));
    EXPECT_THAT(pixel({-1.5f, 0, 0}), NearColor(Rgba8{0, 0, 255, 255}, 1));
    EXPECT_THAT(pixel({0, 1.2f, 0}), NearColor(Rgba8{255, 0, 255, 255}, 3));
    // The particle is 0.8 wide around (0, 1.2), so its square ends at (0.4, 1.6). This spot is
    // just inside that corner and must still be black, as the particle is round.
    EXPECT_THAT(pixel({0.38f, 1.58f, 0}), NearColor(Rgba8{0, 0, 0, 255}, 3));
}

TEST_F(SceneRender, ViewportAndDepthOnlyClearKeepTheRest) {
    auto target = MakeTarget(SIZE, SIZE);
    renderer->Clear(*target, {1, 1, 1, 1});
    CameraView camera = FrontCamera({0, 0, 1, 1});
    // The viewport is in fractions of the target as x, y, width and height from the bottom left,
    // so this is the top right quarter. Its clear must leave the rest white.
    camera.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    renderer->Render3D(*target, camera, FlatLight(), {});
    camera.viewport = {0, 0, 0.5f, 0.5f};
    // Only depth is cleared in the bottom left quarter, so the red set below must not appear
    // anywhere.
    camera.clear = ClearFlags::Depth;
    camera.clearColor = {1, 0, 0, 1};
    renderer->Render3D(*target, camera, FlatLight(), {});
    const Image image = target->ReadPixels();
    // The three corners tell the cases apart: the top right had its colour cleared to blue, the
    // bottom left had only its depth cleared, and the top left was in neither viewport.
    EXPECT_THAT(PixelFromBottom(image, SIZE - 1, SIZE - 1), NearColor(Rgba8{0, 0, 255, 255}, 0));
    EXPECT_THAT(PixelFromBottom(image, 0, 0), NearColor(Rgba8{255, 255, 255, 255}, 0));
    EXPECT_THAT(PixelFromBottom(image, 0, SIZE - 1), NearColor(Rgba8{255, 255, 255, 255}, 0));
}

}  // namespace
}  // namespace engine::test
