/*
 * Draws UI elements through the scene renderer into pictures and checks single pixels or pixel
 * counts, with coordinates counted from the bottom left. UiRender adds a black camera that sees no
 * layers and a canvas with one unit per screen pixel, so the corner and size given to an element
 * serve directly as pixel positions in the checks. The fill cases run one test body over several
 * fill methods. Some tests need no picture and exercise text measuring, the text texture cache and
 * font loading directly.
 */
#include <filesystem>
#include <string>

#include "SceneRenderFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/scene_render/TextCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine::test {
namespace {

const Rgba8 RED{255, 0, 0, 255};
const Rgba8 BLACK{0, 0, 0, 255};

class UiRender : public SceneRenderTest {
  protected:
    void SetUp() override {
        SceneRenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // scene would still be built when there is no device.
        if (!IsSkipped()) {
            // With no layer in the mask, world objects stay out of the picture, while the canvas
            // is still drawn over plain black.
            MakeCamera(Color::Black())->cullingMask = 0;
            canvas = MakeCanvas();
        }
    }

    // The corner counts from the parent's lower left corner; a null parent means the test's
    // canvas.
    Handle<UiImage> MakeImage(Vector2 corner, Vector2 size, const Color& color,
                              Handle<SceneObject> parent = nullptr) {
        auto image = MakeElement(parent ? parent : canvas, corner, size)->AddComponent<UiImage>();
        image->color = color;
        return image;
    }

    Handle<SceneObject> canvas;
};

struct FillCase {
    const char* name;
    UiImage::FillMethod method;
    int origin;
    Vector2 filled;  // fractions of the rectangle that are drawn
    Vector2 empty;   // and that are not
};

class UiImageFill : public UiRender, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiImageFill, HalfFillCoversHalfTheRectangle) {
    const FillCase& c = GetParam();
    auto image = MakeImage({20, 20}, {100, 80}, {1, 0, 0, 1});
    image->type = UiImage::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = 0.5f;

    const Image picture = Render(std::string("ui_fill_") + c.name);
    const int red = CountPixels(picture, 20, 20, 100, 80, [](const Rgba8& p) { return p.r > 128; });
    // The rectangle holds 100 x 80 = 8000 pixels, so the tolerance accepts 3840 to 4160 red ones,
    // which leaves room for how the cut edge falls on the pixels.
    EXPECT_NEAR(red / 8000.0f, 0.5f, 0.02f);
    // Turns a fraction of the rectangle into a pixel: {0.25, 0.5} gives x = 20 + 25 = 45 and y =
    // 20 + 40 = 60.
    auto at = [&](Vector2 f) {
        return PixelFromBottom(picture, static_cast<int>(20 + f.x * 100),
                               static_cast<int>(20 + f.y * 80));
    };
    EXPECT_THAT(at(c.filled), NearRgb(RED, 0));
    EXPECT_THAT(at(c.empty), NearRgb(BLACK, 0));
    // The same count over the whole picture means that no red landed outside the rectangle.
    EXPECT_EQ(CountPixels(picture, 0, 0, WIDTH, HEIGHT, [](const Rgba8& p) { return p.r > 128; }),
              red);
}

INSTANTIATE_TEST_SUITE_P(Methods, UiImageFill,
                         ::testing::Values(FillCase{"horizontal",
                                                    UiImage::FillMethod::Horizontal,
                                                    UiImage::ORIGIN_LEFT,
                                                    {0.25f, 0.5f},
                                                    {0.75f, 0.5f}},
                                           FillCase{"vertical_top",
                                                    UiImage::FillMethod::Vertical,
                                                    UiImage::ORIGIN_TOP,
                                                    {0.5f, 0.75f},
                                                    {0.5f, 0.25f}},
                                           // From the top, clockwise: the right half.
                                           FillCase{"radial",
                                                    UiImage::FillMethod::Radial360,
                                                    UiImage::RADIAL_ORIGIN_TOP,
                                                    {0.75f, 0.5f},
                                                    {0.25f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, SpriteShowsItsPartOfTheTexture) {
    auto texture = std::make_shared<Texture>();
    texture->width = 2;
    texture->height = 1;
    texture->pixels = {255, 0, 0, 255, 0, 255, 0, 255};  // red, green
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {1, 0, 1, 1};  // the green texel
    auto image = MakeImage({40, 30}, {60, 40}, Color::White());
    image->sprite = sprite;

    const Image picture = Render("ui_sprite");
    // The middle of the image falls on the middle of the green texel (u = 0.75), where even linear
    // filtering takes next to nothing from the red one.
    EXPECT_THAT(PixelFromBottom(picture, 70, 50), NearRgb(Rgba8{0, 255, 0, 255}, 2));
}

TEST_F(UiRender, CanvasGroupAlphaFadesItsChildren) {
    auto group = MakeElement(canvas, {0, 0}, {WIDTH, HEIGHT});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage({20, 20}, {60, 60}, {1, 0, 0, 1}, group);

    const Image picture = Render("ui_canvas_group");
    // Half of 255 over black is 127.5, hence 128 with a small tolerance for rounding.
    EXPECT_THAT(PixelFromBottom(picture, 50, 50), NearRgb(Rgba8{128, 0, 0, 255}, 2));
}

TEST_F(UiRender, LaterSiblingsDrawOnTop) {
    MakeImage({20, 20}, {60, 60}, {1, 0, 0, 1});
    // The two squares share the area from 50 to 80 on both axes, so pixel 70, 70 tells which one
    // was drawn last and pixel 30, 30 belongs to the first alone.
    MakeImage({50, 50}, {60, 60}, {0, 0, 1, 1});

    const Image picture = Render();
    EXPECT_THAT(PixelFromBottom(picture, 30, 30), NearRgb(RED, 0));
    EXPECT_THAT(PixelFromBottom(picture, 70, 70), NearRgb(Rgba8{0, 0, 255, 255}, 0));
}

TEST_F(UiRender, TextDrawsGlyphsInsideItsRectangle) {
    auto element = MakeElement(canvas, {10, 40}, {140, 40});
    auto text = element->AddComponent<UiText>();
    text->text = "Hello";
    text->fontSize = 28;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 1, 0, 1};

    const Image picture = Render("ui_text");
    auto lit = [](const Rgba8& p) { return p.r > 128 && p.g > 128; };
    EXPECT_GT(CountPixels(picture, 10, 40, 140, 40, lit), 100);
    // The element covers rows 40 to 79; stopping at row 37 here and starting at row 82 below
    // leaves two rows of slack on each side.
    EXPECT_EQ(CountPixels(picture, 0, 0, WIDTH, 38, lit), 0);
    EXPECT_EQ(CountPixels(picture, 0, 82, WIDTH, HEIGHT - 82, lit), 0);
    // Centred: glyphs on both sides of the middle.
    EXPECT_GT(CountPixels(picture, 10, 40, 70, 40, lit), 20);
    EXPECT_GT(CountPixels(picture, 80, 40, 70, 40, lit), 20);
    EXPECT_EQ(renderer->LastStats().texts, 1);
}

TEST_F(UiRender, TextLayoutMeasuresWithTheDrawingFont) {
    auto element = MakeElement(canvas, {0, 0}, {WIDTH, 40});
    auto text = element->AddComponent<UiText>();
    text->text = "iiii";
    text->fontSize = 20;

    FontLibrary fonts;
    // Measured with a separate library and the default font, so a match shows that the layout uses
    // real glyph widths. The text is all narrow letters because there the estimate is clearly too
    // wide and could not pass for the measured width.
    const Vector2 expected = fonts.Measure("iiii", nullptr, 20.0f);
    EXPECT_FLOAT_EQ(text->PreferredSize().x, expected.x);
    EXPECT_LT(expected.x, UiText::EstimateSize("iiii", 20.0f).x);  // narrow glyphs
}

TEST_F(UiRender, TextTexturesAreReusedAndTheLeastRecentlyUsedGoFirst) {
    FontLibrary fonts;
    const Font* font = fonts.Get(FontFile(nullptr), 16);
    ASSERT_NE(font, nullptr);
    // Room for two textures; the last argument of Get is the frame number, which decides what may
    // be dropped.
    TextTextureCache cache(2);

    cache.Get(*device, *font, "f", "one", TextAlignment::Left, 1);
    cache.Get(*device, *font, "f", "two", TextAlignment::Left, 1);
    cache.Get(*device, *font, "f", "three", TextAlignment::Left, 1);
    EXPECT_EQ(cache.Count(), 3u) << "textures of the frame being drawn are kept";

    // Using "two" again in frame 2 makes it newer than "one" and "three". Adding "four" then
    // brings the cache back to its limit by dropping those two, and Draws counts only the four
    // misses so far.
    cache.Get(*device, *font, "f", "two", TextAlignment::Left, 2);
    cache.Get(*device, *font, "f", "four", TextAlignment::Left, 2);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_EQ(cache.Draws(), 4u);
    cache.Get(*device, *font, "f", "two", TextAlignment::Left, 3);
    EXPECT_EQ(cache.Draws(), 4u) << "'two' was kept as recently used";
    cache.Get(*device, *font, "f", "one", TextAlignment::Left, 3);
    EXPECT_EQ(cache.Draws(), 5u) << "'one' was the least recently used";
}

TEST_F(UiRender, AnimatedTextSizesShareFewFonts) {
    EXPECT_EQ(RasterPixelSize(14.4f), 14);
    // Zero stays zero, but a tiny positive size is raised to 1 instead of rounding down to
    // nothing.
    EXPECT_EQ(RasterPixelSize(0.0f), 0);
    EXPECT_EQ(RasterPixelSize(0.3f), 1);
    // Larger sizes are gathered onto fewer values, so text that grows smoothly does not open a
    // font for each size it passes through.
    EXPECT_EQ(RasterPixelSize(61.0f), 60);
    EXPECT_EQ(RasterPixelSize(63.0f), 64);
}

TEST(FontLibrary, OtherSizesOfAnOpenFileShareItsBytes) {
    // Every size holding its own copy of the file would cost its size in memory each time;
    // a second size opens even once the file is gone, so it did not read it again.
    const std::filesystem::path copy = OutputDir() / "SharedFont.ttf";
    // Works on a copy because the test deletes the file; overwriting matters when an earlier run
    // stopped before the removal, since copy_file otherwise fails on an existing target.
    std::filesystem::copy_file(FontFile(nullptr), copy,
                               std::filesystem::copy_options::overwrite_existing);
    FontLibrary fonts;
    ASSERT_NE(fonts.Get(copy, 20), nullptr);
    std::filesystem::remove(copy);
    const Font* larger = fonts.Get(copy, 30);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->PixelSize(), 30);
    EXPECT_EQ(larger->Measure("Level 12"), Font::Load(FontFile(nullptr), 30)->Measure("Level 12"));
    // The count is per size, not per file: sizes 20 and 30 of one path make two.
    EXPECT_EQ(fonts.OpenCount(), 2u);
}

TEST_F(UiRender, OffscreenPictureLaysTheUiOutForItsOwnSize) {
    // Full-width bar along the bottom: at any picture size it spans the picture.
    auto bar = SceneObject::Create("Bar", canvas);
    auto rect = bar->AddComponent<RectTransform>();
    rect->SetAnchorMin({0, 0});
    // Anchors at 0 and 1 with a zero width delta make the bar as wide as its parent, while the
    // height stays at 20.
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, 20});
    bar->AddComponent<UiImage>()->color = {1, 0, 0, 1};

    const Image picture = renderer->RenderSceneToImage(2 * WIDTH, HEIGHT);
    ASSERT_EQ(picture.width, 2 * WIDTH);
    // Column 317 lies beyond the 160 pixel screen, so it is red only if the layout used the
    // picture's width.
    EXPECT_THAT(PixelFromBottom(picture, 2 * WIDTH - 3, 5), NearRgb(RED, 0));
    EXPECT_EQ(Screen::Width(), WIDTH) << "the screen keeps its size";
    // The layout for the picture is temporary: afterwards the bar measures 160 again, not 320.
    EXPECT_FLOAT_EQ(rect->ScreenRect().width, static_cast<float>(WIDTH));
}

}  // namespace
}  // namespace engine::test
