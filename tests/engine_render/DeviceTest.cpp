/*
 * Checks the graphics device and the resources made from it: contexts with and without a window,
 * refusal of bad sizes and data, resizing, mesh updates and two devices side by side. Refused
 * creation shows as a null pointer and a refused change as false, with the old state kept. Drawing
 * is checked by clearing a target to one colour and reading its pixels back. The device and
 * renderer come from the fixture and serve the whole suite, so tests must leave them usable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/MeshShapes.h"

namespace engine::test {
namespace {

class Device : public RenderTest {};

TEST_F(Device, HeadlessDeviceHasACoreContextAndAHiddenScreen) {
    EXPECT_TRUE(device->IsHeadless());
    EXPECT_FALSE(device->Description().empty());
    EXPECT_EQ(device->DrawableSize(),
              (PixelSize{GraphicsDevice::DEFAULT_WIDTH, GraphicsDevice::DEFAULT_HEIGHT}));
    EXPECT_TRUE(device->Screen().IsScreen());
    EXPECT_EQ(device->Screen().Size(), device->DrawableSize());
    renderer->Clear(device->Screen(), {0, 0, 1, 1});
    const Image screen = device->Screen().ReadPixels();
    ASSERT_FALSE(screen.Empty());
    EXPECT_THAT(screen.At(5, 5), NearColor((Rgba8{0, 0, 255, 255}), 0));
    device->SwapBuffers();
}

TEST_F(Device, WindowedDeviceOpensOnAnExplicitlyChosenDriver) {
    // The test environment names the offscreen driver, so the window exists, unseen.
    auto windowed = GraphicsDevice::CreateWindowed("Piecewise test");
    // Skips only when no driver was named. With SDL_VIDEODRIVER set, a null window is a real
    // failure and is caught by the assertion below.
    if (windowed == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        GTEST_SKIP() << "no display and no video driver named";
    }
    ASSERT_NE(windowed, nullptr);
    EXPECT_FALSE(windowed->IsHeadless());
    EXPECT_EQ(windowed->WindowSize(), (PixelSize{540, 960}));
    EXPECT_EQ(windowed->DrawableSize(), (PixelSize{540, 960}));
    windowed->SetVsync(false);
    windowed->SwapBuffers();
}

TEST_F(Device, BadSizesAndDataAreRefused) {
    EXPECT_EQ(RenderTarget::Create(*device, 0, 10), nullptr);
    EXPECT_EQ(RenderTarget::Create(*device, 10, 1 << 20), nullptr);
    EXPECT_EQ(GpuTexture::Create(*device, Image()), nullptr);
    // A 2 by 2 RGBA picture needs 2 * 2 * 4 = 16 bytes, so these 4 are too few.
    const std::uint8_t few[4] = {};
    EXPECT_EQ(GpuTexture::FromPixels(*device, 2, 2, few), nullptr);
    EXPECT_EQ(GpuMesh::Create(*device, MeshData()), nullptr);
    EXPECT_EQ(GpuTexture::Load(*device, "/nonexistent.png"), nullptr);
}

TEST_F(Device, ResizedTargetReadsBackAtItsNewSize) {
    auto target = MakeTarget(8, 8);
    ASSERT_TRUE(target->Resize(30, 20));
    EXPECT_EQ(target->Size(), (PixelSize{30, 20}));
    renderer->Clear(*target, {1, 0, 0, 1});
    const Image image = target->ReadPixels();
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.height, 20);
    // (29, 19) is the last pixel of a 30 by 20 picture and lies outside the old 8 by 8 area, so it
    // is red only if the clear covered the new size.
    EXPECT_THAT(image.At(29, 19), NearColor((Rgba8{255, 0, 0, 255}), 0));
    EXPECT_FALSE(target->Resize(0, 5));
    EXPECT_EQ(target->Size(), (PixelSize{30, 20}));
    EXPECT_FALSE(device->Screen().Resize(10, 10));
}

TEST_F(Device, MeshUpdateRejectsBadDataAndKeepsTheOldMesh) {
    auto mesh = GpuMesh::Create(*device, MakeBox({1, 1, 1}));
    ASSERT_NE(mesh, nullptr);
    MeshData bad = MakeQuad({1, 1});
    // A quad has 4 vertices, so index 99 points outside them; the extra index also makes 7, which
    // is no whole number of triangles.
    bad.indices.push_back(99);
    EXPECT_FALSE(mesh->Update(bad));
    // Still the box: 6 faces with 4 vertices each, since every face needs its own normals.
    EXPECT_EQ(mesh->VertexCount(), 24u);
    EXPECT_TRUE(mesh->Update(MakeQuad({1, 1})));
    EXPECT_EQ(mesh->VertexCount(), 4u);
    EXPECT_EQ(mesh->SubMeshCount(), 1);
}

// A second device may exist beside the first; each draws in its own context and their
// resources may outlive them.
TEST_F(Device, SecondDeviceWorksAndItsResourcesOutliveIt) {
    auto second = GraphicsDevice::CreateHeadless();
    ASSERT_NE(second, nullptr);
    auto secondRenderer = Renderer::Create(*second);
    ASSERT_NE(secondRenderer, nullptr);
    auto secondTarget = RenderTarget::Create(*second, 4, 4);
    auto texture = GpuTexture::Create(*second, Image(2, 2));
    auto mesh = GpuMesh::Create(*second, MakeQuad({1, 1}));

    auto firstTarget = MakeTarget(4, 4);
    // Both clears come before either read, so a clear that landed in the wrong context would show
    // as a wrong colour in one of the targets.
    renderer->Clear(*firstTarget, {0, 1, 0, 1});
    secondRenderer->Clear(*secondTarget, {1, 0, 0, 1});
    EXPECT_THAT(firstTarget->ReadPixels().At(1, 1), NearColor((Rgba8{0, 255, 0, 255}), 0));
    EXPECT_THAT(secondTarget->ReadPixels().At(1, 1), NearColor((Rgba8{255, 0, 0, 255}), 0));

    // The device goes first on purpose. From here on its resources must turn reads into empty
    // images and updates into false, and the resets below must cope with a context that is gone.
    second.reset();
    EXPECT_TRUE(secondTarget->ReadPixels().Empty());
    EXPECT_FALSE(texture->Update(Image(1, 1)));
    secondRenderer->Clear(*secondTarget, {1, 1, 1, 1});
    secondRenderer.reset();
    secondTarget.reset();
    texture.reset();
    mesh.reset();

    // The first device is unharmed.
    renderer->Clear(*firstTarget, {0, 0, 1, 1});
    EXPECT_THAT(firstTarget->ReadPixels().At(1, 1), NearColor((Rgba8{0, 0, 255, 255}), 0));
}

}  // namespace
}  // namespace engine::test
