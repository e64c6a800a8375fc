/*
 * Checks the layering of canvases, camera clears and meshes through the colours of a few pixels.
 * The fixture builds one scene, and the tests change the canvas flag, add canvases or change the
 * clear mode before rendering. The centre pixel shows whether the cube is covered, and the corner
 * pixel, which the cube does not reach, shows what lies behind or over it.
 */
#include "SceneRenderFixture.h"
#include "engine/ui/UiImage.h"

namespace engine::test {
namespace {

const Rgba8 RED{255, 0, 0, 255};
const Rgba8 BLUE{0, 0, 255, 255};
const Rgba8 GREEN{0, 255, 0, 255};

// A red cube in the middle of the picture seen by a camera that clears only depth, and a
// canvas with a blue image over the whole screen.
class BackdropCanvas : public SceneRenderTest {
  protected:
    void SetUp() override {
        SceneRenderTest::SetUp();
        // A skip raised in the base SetUp does not stop this function, so it must return before it
        // builds a scene.
        if (IsSkipped()) {
            return;
        }
        camera = MakeCamera();
        camera->clearFlags = CameraClearFlags::DepthOnly;
        MakeCube(MakeMaterial("Unlit", {1, 0, 0, 1}));
        canvas = MakeCanvas();
        MakeElement(canvas, {0, 0}, {WIDTH, HEIGHT})->AddComponent<UiImage>()->color = {0, 0, 1, 1};
    }

    Rgba8 Centre(const Image& image) const { return PixelFromBottom(image, WIDTH / 2, HEIGHT / 2); }
    Rgba8 Corner(const Image& image) const { return PixelFromBottom(image, 3, 3); }

    Handle<Camera> camera;
    Handle<SceneObject> canvas;
};

TEST_F(BackdropCanvas, MeshesCoverABackdropAndAnOrdinaryCanvasCoversThem) {
    struct Case {
        bool drawBehindScene;
        Rgba8 centre;
    };
    // Both cases reuse the same scene and only flip the flag, so the change at the centre comes
    // from the flag alone. The corner is blue either way.
    for (const Case& c : {Case{true, RED}, Case{false, BLUE}}) {
        SCOPED_TRACE(c.drawBehindScene ? "behind" : "on top");
        canvas->GetComponent<Canvas>()->drawBehindScene = c.drawBehindScene;
        const Image image = Render(c.drawBehindScene ? "backdrop_behind" : "backdrop_on_top");
        EXPECT_THAT(Centre(image), NearRgb(c.centre, 2));
        EXPECT_THAT(Corner(image), NearRgb(BLUE, 2));
    }
}

TEST_F(BackdropCanvas, BackdropsKeepTheirSortOrderBelowTheOtherCanvases) {
    canvas->GetComponent<Canvas>()->drawBehindScene = true;
    // A second backdrop drawn later, over the left half of the first one.
    auto second = MakeCanvas();
    second->GetComponent<Canvas>()->drawBehindScene = true;
    second->GetComponent<Canvas>()->sortOrder = 1;
    // Half the width keeps the first backdrop visible on the right: green at the left corner, blue
    // at the right edge, and the cube above both at the centre.
    MakeElement(second, {0, 0}, {WIDTH / 2, HEIGHT})->AddComponent<UiImage>()->color = {0, 1, 0, 1};
    const Image image = Render();
    EXPECT_THAT(Corner(image), NearRgb(GREEN, 2));
    EXPECT_THAT(PixelFromBottom(image, WIDTH - 3, 3), NearRgb(BLUE, 2));
    EXPECT_THAT(Centre(image), NearRgb(RED, 2));
}

TEST_F(BackdropCanvas, CameraPicturesShowTheBackdropButNotTheCanvasesOnTop) {
    canvas->GetComponent<Canvas>()->drawBehindScene = true;
    auto top = MakeCanvas();
    // This small canvas covers the corner pixel at (3, 3) but not the centre, so the corner tells
    // whether it was drawn.
    MakeElement(top, {0, 0}, {20, 20})->AddComponent<UiImage>()->color = {0, 1, 0, 1};

    const Image cameraOnly = renderer->RenderCameraToImage(*camera, WIDTH, HEIGHT);
    EXPECT_THAT(Corner(cameraOnly), NearRgb(BLUE, 2));
    EXPECT_THAT(Centre(cameraOnly), NearRgb(RED, 2));

    const Image withUi = renderer->RenderCameraToImage(*camera, WIDTH, HEIGHT, true);
    EXPECT_THAT(Corner(withUi), NearRgb(GREEN, 2));
}

TEST_F(BackdropCanvas, ACameraThatClearsItsColourPaintsOverTheBackdrop) {
    canvas->GetComponent<Canvas>()->drawBehindScene = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Green differs from the backdrop's blue, so a green corner proves that the clear came after
    // the backdrop. The cube is drawn later still and stays red.
    camera->clearColor = {0, 1, 0, 1};
    const Image image = Render();
    EXPECT_THAT(Corner(image), NearRgb(GREEN, 2));
    EXPECT_THAT(Centre(image), NearRgb(RED, 2));
}

}  // namespace
}  // namespace engine::test
