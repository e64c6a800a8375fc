/*
 * Takes pictures outside the normal frame: a camera rendered to an image or a PNG, and a prefab
 * rendered to a preview file. The camera tests use the scene fixture or a bare Engine. The prefab
 * tests write JSON and mesh files into a fresh content folder, point the global Resources at it,
 * render and load the PNG back. Where no graphics context is available, tests that need one skip,
 * while refused requests must return false and give a reason.
 */
#include <fstream>
#include <string>

#include "SceneRenderFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/MeshFile.h"
#include "engine/assets/Resources.h"
#include "engine/scene_render/PrefabPreview.h"
#include "engine/scene_render/SceneRenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"

namespace engine::test {
namespace {

const Rgba8 RED{255, 0, 0, 255};

using CameraPicture = SceneRenderTest;

TEST_F(CameraPicture, CameraDrawsAtThePictureSizeAndAspect) {
    auto camera = MakeCamera();
    MakeLight();
    MakeCube(MakeMaterial("Lit", {1, 0, 0, 1}));

    // A wide picture of a camera on a tall screen: the cube stays square.
    const Image image = RenderCameraToImage(*camera, 300, 100);
    Save(image, "camera_wide");
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 100);
    auto red = [](const Rgba8& p) { return p.r > 200 && p.g < 50; };
    int across = 0;
    int down = 0;
    for (int x = 0; x < 300; ++x) {
        across += red(PixelFromBottom(image, x, 50)) ? 1 : 0;
    }
    for (int y = 0; y < 100; ++y) {
        down += red(PixelFromBottom(image, 150, y)) ? 1 : 0;
    }
    EXPECT_NEAR(across, down, 2);
    // Taking the picture must leave no trace: the screen size and the camera's aspect are those of
    // the screen again, not 300 by 100.
    EXPECT_EQ(Screen::Width(), WIDTH);
    EXPECT_FLOAT_EQ(camera->Aspect(), static_cast<float>(WIDTH) / HEIGHT);
}

TEST_F(CameraPicture, PictureLeavesTheUiOutUnlessAsked) {
    auto camera = MakeCamera();
    auto canvas = MakeCanvas();
    MakeElement(canvas, {0, 0}, {WIDTH, HEIGHT})->AddComponent<UiImage>()->color = {1, 0, 0, 1};

    // The image fills the screen, so any pixel tells the two pictures apart: the camera's
    // background without the UI, pure red with it.
    EXPECT_THAT(PixelFromBottom(RenderCameraToImage(*camera, WIDTH, HEIGHT), 5, 5),
                NearRgb(Rgba8{26, 51, 77, 255}, 2));
    EXPECT_THAT(PixelFromBottom(RenderCameraToImage(*camera, WIDTH, HEIGHT, true), 5, 5),
                NearRgb(RED, 0));
}

TEST_F(CameraPicture, PngOfTheCameraIsWritten) {
    auto camera = MakeCamera();
    const auto file = OutputDir() / "camera.png";
    // Removing an old file first means that the load below can only find what this run wrote.
    std::filesystem::remove(file);
    std::string error;
    ASSERT_TRUE(WriteCameraPng(*camera, 64, 48, file, false, &error)) << error;
    const auto read = LoadImageFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 64);

    // A zero width is refused with the size in the message. A path in folders that do not exist
    // fails as a write error, so the folders are not created for the caller.
    EXPECT_FALSE(WriteCameraPng(*camera, 0, 48, file, false, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("0x48"));
    EXPECT_FALSE(
        WriteCameraPng(*camera, 8, 8, OutputDir() / "missing" / "dir" / "x.png", false, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
}

TEST(CameraPictureWithoutRenderer, EngineWithoutSceneRendererStillTakesPictures) {
    // No SceneRenderer is added to this engine, so the picture has to work without one. An empty
    // image is taken as having no context, and the test skips.
    Engine engine;
    auto object = SceneObject::Create("Camera");
    auto camera = object->AddComponent<Camera>();
    camera->clearColor = {0, 1, 0, 1};
    const Image image = RenderCameraToImage(*camera, 32, 32);
    if (image.Empty()) {
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    EXPECT_THAT(PixelFromBottom(image, 16, 16), NearRgb(Rgba8{0, 255, 0, 255}, 0));
}

TEST(SceneRendererWithoutDevice, DrawsNothingInTheFrameLoop) {
    Engine engine;
    auto& renderer =
        static_cast<SceneRenderer&>(engine.AddSystem(std::make_unique<SceneRenderer>()));
    // A camera exists, so a count of 0 shows that the renderer did no work without a device,
    // rather than having nothing to draw.
    SceneObject::Create("Camera")->AddComponent<Camera>();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(renderer.Device(), nullptr);
    EXPECT_EQ(renderer.LastStats().cameras, 0);
}

// Prefabs written into a content folder of the test's own.
class PrefabPreview : public ::testing::Test {
  protected:
    void SetUp() override {
        root = OutputDir() / "content";
        // Starts from an empty folder, so files written by an earlier test cannot satisfy a
        // lookup.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Meshes");
        // Resources is global state: it is reset first, then given its loaders and root. The
        // component types must also be registered before a prefab that names them is loaded.
        Resources::Reset();
        RegisterEngineAssetLoaders();
        Resources::SetRoot(root);
        auto& registry = ComponentRegistry::Default();
        registry.Register<MeshFilter>();
        registry.Register<MeshRenderer>();
        registry.Register<Camera>();
        registry.Register<Light>();
        RegisterUiComponents(registry);
        RegisterSceneRenderComponents(registry);

        auto cube = MeshFromData(MakeBox(Vector3(2.0f), Color::White()));
        // Prefabs refer to this file as "Meshes/cube" and to the material as "red", relative to
        // the root and without their extensions.
        ASSERT_TRUE(SaveMesh(*cube, root / "Meshes/cube.mesh.json"));
        Write("red.mat.json", R"({"shader": "Lit", "colors": {"_Color": [1, 0, 0, 1]}})");
    }
    // Drops the root and loaders set above, so they do not carry over into later tests.
    void TearDown() override { Resources::Reset(); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }
    std::optional<Image> Preview(const std::string& path, int width, int height,
                                 std::string& error) {
        const auto out = OutputDir() / ("preview_" + path + ".png");
        // A picture left from an earlier run must not pass for the result. When rendering fails,
        // the caller gets no image and the reason stays in error.
        std::filesystem::remove(out);
        if (!RenderPrefabToPng(path, out, width, height, &error)) {
            return std::nullopt;
        }
        return LoadImageFile(out);
    }

    std::filesystem::path root;
};

TEST_F(PrefabPreview, MeshPrefabIsFramedAndLit) {
    // The root stands well away from the origin, so the cube appears in the middle only if the
    // preview aims its camera at the object.
    Write("house.prefab.json", R"({"root": {"name": "House", "position": [30, -4, 12],
        "components": [
          {"type": "MeshFilter", "fields": {"mesh": {"asset": "Meshes/cube"}}},
          {"type": "MeshRenderer", "fields": {"materials": [{"asset": "red"}]}}]}})");
    std::string error;
    const auto image = Preview("house", 200, 150, error);
    // Only a drawing failure counts as a missing context. Any other error, such as a prefab that
    // does not load, goes on to fail the assertion below.
    if (!image && error.find("could not be drawn") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 200);
    const Rgba8 centre = PixelFromBottom(*image, 100, 75);
    // The brightness depends on the preview's lighting, so the limits are loose: clearly red at
    // the centre, darker at the corner.
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(PixelFromBottom(*image, 2, 2).r, 100) << "background at the corner";
}

TEST_F(PrefabPreview, UiPrefabIsDrawnOnACanvasOfThePictureSize) {
    // Anchors at opposite corners stretch the window to the canvas and sizeDelta takes 200 off
    // each side. On 270 by 480 that leaves 70 by 280, so the centre is blue and the corner is not.
    Write("window.prefab.json", R"({"root": {"name": "Window",
        "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                               "sizeDelta": [-200, -200]}},
          {"type": "UiImage", "fields": {"color": [0, 0, 1, 1]}}]}})");
    std::string error;
    const auto image = Preview("window", 270, 480, error);
    if (!image && error.find("could not be drawn") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    ASSERT_TRUE(image) << error;
    EXPECT_THAT(PixelFromBottom(*image, 135, 240), NearRgb(Rgba8{0, 0, 255, 255}, 0));
    EXPECT_THAT(PixelFromBottom(*image, 3, 3), ::testing::Not(NearRgb(Rgba8{0, 0, 255, 255}, 0)));
}

TEST_F(PrefabPreview, BadRequestsFailWithAReason) {
    Write("empty.prefab.json", R"({"root": {"name": "Empty"}})");
    struct Case {
        std::string path;
        int width;
        std::string message;
    };
    // The last case combines a prefab that has nothing to draw with a zero width and expects the
    // size message, so the size complaint must win over the content one.
    for (const Case& c :
         {Case{"missing", 100, "cannot load the prefab 'missing'"},
          Case{"empty", 100, "no mesh and no canvas"}, Case{"empty", 0, "picture size 0x100"}}) {
        std::string error;
        EXPECT_FALSE(RenderPrefabToPng(c.path, OutputDir() / "never.png", c.width, 100, &error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.message)) << c.path;
    }
}

}  // namespace
}  // namespace engine::test
