/*
 * Renders small 3D scenes with the shared fixture and compares chosen pixels with expected
 * colours, along with the renderer's statistics and the upload counts of its asset cache. Most
 * tests place the camera at z = -5 and look at the centre pixel, where an object at the origin
 * appears. Repeated renders within one test show what is picked up from changed materials, meshes
 * and textures, and what is reused. Lines, particles and trails are checked at positions worked
 * out from the camera's field of view.
 */
#include <string>
#include <vector>

#include "SceneRenderFixture.h"
#include "engine/assets/Texture.h"
#include "engine/core/Instantiate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene_render/GpuAssetCache.h"
#include "engine/scene_render/LineRenderer.h"
#include "support/LogCapture.h"

namespace engine::test {
namespace {

const Rgba8 RED{255, 0, 0, 255};
// The float channels 0.1, 0.2 and 0.3 times 255 are 25.5, 51 and 76.5, rounded up where needed.
const Rgba8 CLEAR{26, 51, 77, 255};  // the fixture camera's clear colour

using WorldRender = SceneRenderTest;

TEST_F(WorldRender, CubeShowsItsColourOverTheClearColour) {
    MakeCamera();
    MakeLight();
    MakeCube(MakeMaterial("Lit", {1, 0, 0, 1}));

    const Image image = Render("cube");
    ASSERT_EQ(image.width, WIDTH);
    // The light shines straight onto the face seen here and there is no ambient part, so the lit
    // red comes out unshaded.
    EXPECT_THAT(PixelFromBottom(image, WIDTH / 2, HEIGHT / 2), NearRgb(RED, 2));
    EXPECT_THAT(PixelFromBottom(image, 2, 2), NearRgb(CLEAR, 2));
    EXPECT_EQ(renderer->LastStats().cameras, 1);
    EXPECT_EQ(renderer->LastStats().meshItems, 1);
}

TEST_F(WorldRender, FrameLoopDrawsIntoTheFrameTarget) {
    auto target = std::shared_ptr<RenderTarget>(RenderTarget::Create(*device, WIDTH, HEIGHT));
    renderer->SetFrameTarget(target);
    MakeCamera();
    MakeLight();
    MakeCube(MakeMaterial("Unlit", {0, 1, 0, 1}));

    // Drives the renderer as a system of the engine instead of asking it for an image, so the
    // result has to be read back from the frame target.
    engine.Step(STEP);

    EXPECT_THAT(PixelFromBottom(target->ReadPixels(), WIDTH / 2, HEIGHT / 2),
                NearRgb(Rgba8{0, 255, 0, 255}, 2));
}

struct PartCase {
    const char* name;
    float factor;
    Rgba8 expected;
};

class PartMaterial : public SceneRenderTest, public ::testing::WithParamInterface<PartCase> {};

// The colour is a linear mix by _Factor. At 0.5, red is (0.5 + 1) / 2 = 0.75, or 191, and green
// and blue are (0.5 + 0) / 2 = 0.25, or 64.
TEST_P(PartMaterial, BlendsFromTheUnfilledColourToItsOwn) {
    auto material = MakeMaterial("Part", {1, 0, 0, 1});
    material->SetColor("_UnFilledColor", {0.5f, 0.5f, 0.5f, 1});
    material->SetFloat("_Factor", GetParam().factor);
    MakeCamera();
    MakeLight();
    MakeCube(material);

    const Image image = Render(std::string("part_") + GetParam().name);
    EXPECT_THAT(PixelFromBottom(image, WIDTH / 2, HEIGHT / 2), NearRgb(GetParam().expected, 2));
}

INSTANTIATE_TEST_SUITE_P(Factors, PartMaterial,
                         ::testing::Values(PartCase{"unfilled", 0.0f, {128, 128, 128, 255}},
                                           PartCase{"half", 0.5f, {191, 64, 64, 255}},
                                           PartCase{"filled", 1.0f, {255, 0, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldRender, MaterialChangesShowInTheNextPicture) {
    auto material = MakeMaterial("Part", {1, 0, 0, 1});
    material->SetColor("_UnFilledColor", {0, 0, 1, 1});
    material->SetFloat("_Factor", 0.0f);
    MakeCamera();
    MakeLight();
    MakeCube(material);
    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2),
                NearRgb(Rgba8{0, 0, 255, 255}, 2));

    // Setting the value is enough here; unlike direct writes to mesh or texture data, no
    // MarkChanged call follows.
    material->SetFloat("_Factor", 1.0f);
    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2), NearRgb(RED, 2));
}

TEST_F(WorldRender, UnknownShaderDrawsLitAndWarnsOnce) {
    std::vector<std::string> warnings;
    Image first;
    {
        // The capture lasts for this block only, so the warnings are copied out before it ends and
        // checked afterwards.
        testing_support::LogCapture log;
        MakeCamera();
        MakeLight();
        MakeCube(MakeMaterial("Fancy/Glass", {1, 0, 0, 1}));

        first = Render();
        // A second picture with the same unknown shader must not add a second warning.
        Render();
        warnings = log.warnings;
    }

    EXPECT_THAT(PixelFromBottom(first, WIDTH / 2, HEIGHT / 2), NearRgb(RED, 2));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::HasSubstr("Fancy/Glass"));
}

TEST_F(WorldRender, SubMeshesTakeTheMaterialOfTheirIndexAndTheLastForTheRest) {
    // Three quads side by side, one sub-mesh each, and two materials.
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 3; ++i) {
        const MeshData quad = MakeQuad({1.0f, 1.0f});
        // Each quad's indices count from its own first vertex, so they are shifted by the number
        // of vertices already in the mesh; without this all three sub-meshes would draw the first
        // quad.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (const Vector3& p : quad.positions) {
            // The offsets are -1.1, 0 and 1.1, which leaves a gap of 0.1 between quads one unit
            // wide.
            mesh->positions.push_back(p + Vector3(static_cast<float>(i - 1) * 1.1f, 0, 0));
        }
        mesh->normals.insert(mesh->normals.end(), quad.normals.begin(), quad.normals.end());
        std::vector<std::uint32_t> indices;
        for (std::uint32_t index : quad.indices) {
            indices.push_back(base + index);
        }
        mesh->subMeshes.push_back(indices);
    }
    auto object = SceneObject::Create("Strip");
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    object->AddComponent<MeshRenderer>()->SetSharedMaterials(
        {MakeMaterial("Unlit", {1, 0, 0, 1}), MakeMaterial("Unlit", {0, 0, 1, 1})});
    MakeCamera();

    const Image image = Render("sub_meshes");
    // Quad centres at x = -1.1, 0, 1.1 at depth 5 with a 40 degree view.
    const float pixelsPerUnit = HEIGHT / (2.0f * 5.0f * std::tan(20.0f * Math::DEG_TO_RAD));
    // One unit is about 33 pixels at this depth, so x = -1.1 lands in column 43 and x = 1.1 in
    // column 116.
    auto at = [&](float x) {
        return PixelFromBottom(image, static_cast<int>(WIDTH / 2 + x * pixelsPerUnit), HEIGHT / 2);
    };
    EXPECT_THAT(at(-1.1f), NearRgb(RED, 2));
    EXPECT_THAT(at(0.0f), NearRgb(Rgba8{0, 0, 255, 255}, 2));
    // The third sub-mesh has no material at its own index and falls back to the last one, blue.
    EXPECT_THAT(at(1.1f), NearRgb(Rgba8{0, 0, 255, 255}, 2));
}

TEST_F(WorldRender, CameraSeesOnlyTheLayersOfItsMask) {
    auto camera = MakeCamera();
    MakeLight();
    auto cube = MakeCube(MakeMaterial("Lit", {1, 0, 0, 1}));
    cube->SetLayer(3);

    // The first mask has every bit set except that of layer 3, the second only that bit. The same
    // camera is used for both pictures, so the mask must be read anew for each.
    camera->cullingMask = ~(1 << 3);
    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2), NearRgb(CLEAR, 2));
    camera->cullingMask = 1 << 3;
    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2), NearRgb(RED, 2));
}

TEST_F(WorldRender, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    MakeCamera();
    MakeLight();
    auto hidden = MakeCube(MakeMaterial("Lit", {1, 0, 0, 1}));
    hidden->SetActive(false);
    auto disabled = MakeCube(MakeMaterial("Lit", {0, 1, 0, 1}));
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);

    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2), NearRgb(CLEAR, 2));
    // The clear colour alone could also come from a cube that was drawn but not visible; the zero
    // count shows that neither was submitted.
    EXPECT_EQ(renderer->LastStats().meshItems, 0);
}

TEST_F(WorldRender, MeshIsUploadedAgainOnlyAfterItChanges) {
    MakeCamera();
    MakeLight();
    auto cube = MakeCube(MakeMaterial("Unlit", {1, 1, 1, 1}));
    // The filter and this test share one mesh object, so the edits below reach the cube without
    // assigning the mesh again.
    auto mesh = cube->GetComponent<MeshFilter>()->SharedMesh();

    Render();
    Render();
    EXPECT_EQ(renderer->AssetCache()->MeshUploads(), 1u);

    // One colour per vertex, as the list has to match the positions. The material is white, so the
    // vertex colour shows unchanged.
    mesh->colors.assign(mesh->positions.size(), Color(0, 0, 1, 1));
    // The vectors are written directly, so this call is what tells the cache that its copy is out
    // of date.
    mesh->MarkChanged();
    const Image image = Render();
    EXPECT_EQ(renderer->AssetCache()->MeshUploads(), 2u);
    EXPECT_THAT(PixelFromBottom(image, WIDTH / 2, HEIGHT / 2), NearRgb(Rgba8{0, 0, 255, 255}, 2));
}

TEST_F(WorldRender, EntriesOfDeadAssetsAreDropped) {
    MakeCamera();
    auto cube = MakeCube(MakeMaterial("Unlit", {1, 1, 1, 1}));
    Render();
    EXPECT_EQ(renderer->AssetCache()->MeshCount(), 1u);
    EXPECT_EQ(renderer->AssetCache()->MaterialCount(), 1u);

    DestroyImmediate(cube);  // the last owner of the mesh and the material
    // Dead entries are cleared in the course of rendering, so the counts are read only after
    // another picture.
    Render();
    EXPECT_EQ(renderer->AssetCache()->MeshCount(), 0u);
    EXPECT_EQ(renderer->AssetCache()->MaterialCount(), 0u);
}

TEST_F(WorldRender, MaterialTextureIsSampled) {
    auto texture = std::make_shared<Texture>();
    texture->width = 1;
    texture->height = 1;
    // A single texel gives the same colour at any texture coordinate, and the white material
    // colour does not tint it.
    texture->pixels = {0, 255, 0, 255};
    auto material = MakeMaterial("Unlit", {1, 1, 1, 1});
    material->SetTexture("_MainTex", texture);
    MakeCamera();
    MakeCube(material);

    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2),
                NearRgb(Rgba8{0, 255, 0, 255}, 2));

    texture->pixels = {255, 0, 255, 255};
    texture->MarkChanged();
    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2),
                NearRgb(Rgba8{255, 0, 255, 255}, 2));
    // One upload for each version of the pixels.
    EXPECT_EQ(renderer->AssetCache()->TextureUploads(), 2u);
}

// A file's texture lets go of its pixels once uploaded and decodes the same ones again for
// a later upload.
TEST_F(WorldRender, UploadedFileTextureIsDecodedAgainWhenNeeded) {
    Image green(1, 1);
    green.Set(0, 0, Rgba8{0, 255, 0, 255});
    auto texture = std::make_shared<Texture>();
    texture->width = 1;
    texture->height = 1;
    texture->pixels = {0, 255, 0, 255};
    // The encoded picture holds the same green texel as the pixels above, so decoding it gives
    // back what was uploaded first.
    texture->KeepEncoded(EncodePng(green, true));
    auto material = MakeMaterial("Unlit", {1, 1, 1, 1});
    material->SetTexture("_MainTex", texture);
    MakeCamera();
    MakeCube(material);

    const Rgba8 GREEN{0, 255, 0, 255};
    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, HEIGHT / 2), NearRgb(GREEN, 2));
    // The upload has released the decoded pixels; from here on only the encoded copy can supply
    // them.
    EXPECT_TRUE(texture->pixels.empty());
    // Another cache on the same device uploads it from the decoded file.
    GpuAssetCache other(*renderer->Device());
    // This cache has uploaded nothing yet, so it needs the pixels, and it releases them again
    // afterwards.
    EXPECT_TRUE(other.TextureFor(*texture));
    EXPECT_TRUE(texture->pixels.empty());
    ASSERT_TRUE(texture->RestorePixels());
    EXPECT_EQ(texture->pixels, (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST_F(WorldRender, LineRendererDrawsItsPointsAndFadesWithItsMaterial) {
    MakeCamera(Color::Black());
    auto line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    // The points are relative to the owner, so moving it to y = 0.5 lifts the whole line by that
    // much.
    line->useWorldSpace = false;
    line->Owner().SetPosition({0, 0.5f, 0});
    line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line->width = 0.3f;
    line->SetSharedMaterial(MakeMaterial("Unlit", {1, 1, 0, 1}));

    const Image image = Render("line");
    const float pixelsPerUnit = HEIGHT / (2.0f * 5.0f * std::tan(20.0f * Math::DEG_TO_RAD));
    // Half a unit is about 16 pixels, which puts the line at row 76. At a width of 0.3, or about
    // 10 pixels, it stays well clear of row 50, checked below.
    const int lineY = static_cast<int>(HEIGHT / 2 + 0.5f * pixelsPerUnit);
    EXPECT_THAT(PixelFromBottom(image, WIDTH / 2, lineY), NearRgb(Rgba8{255, 255, 0, 255}, 2));
    EXPECT_THAT(PixelFromBottom(image, WIDTH / 2, HEIGHT / 2 - 10),
                NearRgb(Rgba8{0, 0, 0, 255}, 2));

    // Alpha 0 makes the line vanish into the black background, so the line is blended by its
    // material's alpha.
    line->GetMaterial()->SetColor("_Color", {1, 1, 0, 0});
    EXPECT_THAT(PixelFromBottom(Render(), WIDTH / 2, lineY), NearRgb(Rgba8{0, 0, 0, 255}, 2));
}

TEST_F(WorldRender, LineRendererOwnMaterialLeavesTheSharedOneAlone) {
    auto shared = MakeMaterial("Unlit", {1, 1, 1, 1});
    auto first = SceneObject::Create("A")->AddComponent<LineRenderer>();
    auto second = SceneObject::Create("B")->AddComponent<LineRenderer>();
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // GetMaterial gives this line a material of its own, so the change does not reach the second
    // line. Further calls return that same material instead of making another.
    first->GetMaterial()->SetColor("_Color", {1, 1, 1, 0});

    EXPECT_FLOAT_EQ(first->DrawColor().a, 0.0f);
    EXPECT_FLOAT_EQ(second->DrawColor().a, 1.0f);
    EXPECT_EQ(first->GetMaterial(), first->GetMaterial());
    // No positions have been set on this line, so even index 0 is out of range.
    EXPECT_THROW(first->GetPosition(0), std::out_of_range);

    // A copy takes the editor-set fields and shares the template's material.
    second->SetPositions({{1, 2, 3}, {4, 5, 6}});
    second->loop = true;
    // The second line never asked for its own material, so the copy is expected to refer to the
    // shared one itself.
    auto copy = Instantiate(*second);
    EXPECT_EQ(copy->GetPositions(), second->GetPositions());
    EXPECT_TRUE(copy->loop);
    EXPECT_EQ(copy->SharedMaterial(), shared);
}

TEST_F(WorldRender, ParticlesAndTrailsAreDrawn) {
    MakeCamera(Color::Black());
    auto emitter = SceneObject::Create("Sparks")->AddComponent<ParticleSystem>();
    emitter->burstCount = 50;
    emitter->emissionRate = 0.0f;
    // Without speed the particles stay where they were emitted, and equal start and end colours
    // keep them white whatever their age.
    emitter->startSpeed = {0.0f, 0.0f};
    emitter->startSize = {1.0f, 1.0f};
    emitter->startColor = Color(1, 1, 1, 1);
    emitter->endColor = Color(1, 1, 1, 1);
    emitter->Play();
    auto trail = SceneObject::Create("Trail")->AddComponent<TrailRenderer>();
    // Much longer than the two steps of 1/60 second, so no part of the trail expires before the
    // picture.
    trail->time = 10.0f;
    trail->width = 0.3f;
    trail->startColor = trail->endColor = Color(0, 1, 0, 1);
    trail->Owner().SetPosition({-1.5f, -1.0f, 0});
    // The trail has to be stepped at both places: this step lets it take in the left end before it
    // moves, the next one the right end.
    engine.Step(STEP);
    trail->Owner().SetPosition({1.5f, -1.0f, 0});
    engine.Step(STEP);

    const Image image = Render("particles_and_trail");
    // The background and the green trail have no red, so red at the centre can only come from the
    // particles.
    EXPECT_GT(PixelFromBottom(image, WIDTH / 2, HEIGHT / 2).r, 100);
    EXPECT_EQ(renderer->LastStats().particleBatches, 1);
    const float pixelsPerUnit = HEIGHT / (2.0f * 5.0f * std::tan(20.0f * Math::DEG_TO_RAD));
    // The trail runs at y = -1, about 33 pixels below the middle, so this samples row 27 halfway
    // between its ends.
    EXPECT_THAT(PixelFromBottom(image, WIDTH / 2, static_cast<int>(HEIGHT / 2 - pixelsPerUnit)),
                NearRgb(Rgba8{0, 255, 0, 255}, 2));
}

}  // namespace
}  // namespace engine::test
