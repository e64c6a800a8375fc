/*
 * Draws UI quads into a small offscreen target cleared to black, reads the pixels back and checks
 * them against positions and colours worked out by hand. Most tests go through Draw, which makes
 * one RenderUI call on a new target, and then sample single pixels or count them. The fill cases
 * compare the covered share of a rectangle with the amount asked for. The cover cases compare one
 * call with two, to show that leaving out a hidden layer doesn't alter the picture. The rest cover
 * blending order, texture orientation, transforms and text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/ImmediateGeometry.h"

// After the engine headers, which configure glm.
#include <glm/gtc/matrix_transform.hpp>
#include "SourcePaths.h"

namespace engine::test {
namespace {

constexpr int WIDTH = 240;
constexpr int HEIGHT = 160;
constexpr UiRect RECT{40, 30, 160, 100};
const Rgba8 RED{255, 0, 0, 255};
const Rgba8 BLACK{0, 0, 0, 255};

class UiRender : public RenderTest {
  protected:
    // Each call makes its own target, so nothing drawn earlier shows through. The image is saved
    // only when a name is given.
    Image Draw(std::span<const UiQuad> quads, const std::string& name = "") {
        auto target = MakeTarget(WIDTH, HEIGHT);
        renderer->Clear(*target, Color::Black());
        renderer->RenderUI(*target, quads);
        Image image = target->ReadPixels();
        if (!name.empty()) {
            Save(image, name);
        }
        return image;
    }

    // Share of the rectangle's pixels that are red.
    static float Coverage(const Image& image) {
        int red = 0;
        for (int y = 0; y < static_cast<int>(RECT.height); ++y) {
            for (int x = 0; x < static_cast<int>(RECT.width); ++x) {
                // Rows count from the bottom here, as the quads' y does, while Image::At counts
                // from the top.
                const Rgba8 p = PixelFromBottom(image, static_cast<int>(RECT.x) + x,
                                                static_cast<int>(RECT.y) + y);
                red += p.r > 128 ? 1 : 0;
            }
        }
        return static_cast<float>(red) / (RECT.width * RECT.height);
    }
};

struct FillCase {
    const char* name;
    FillMethod fill;
    float amount;
    int origin;
    bool clockwise;
    Vector2 inside;   // fractions of the rectangle that must be filled
    Vector2 outside;  // and must not
};

class UiFill : public UiRender, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFill, CoversItsShareOfTheRectangle) {
    const FillCase& c = GetParam();
    UiQuad quad;
    quad.rect = RECT;
    quad.color = {1, 0, 0, 1};
    quad.fill = c.fill;
    quad.fillAmount = c.amount;
    quad.fillOrigin = c.origin;
    quad.fillClockwise = c.clockwise;
    const Image image = Draw({&quad, 1}, std::string("ui_fill_") + c.name);

    // The tolerance of 0.02 allows 320 of the rectangle's 16000 pixels, enough for the jagged edge
    // of a radial fill. Without a fill method the amount is ignored and the whole rectangle must
    // be red.
    EXPECT_NEAR(Coverage(image), c.fill == FillMethod::None ? 1.0f : c.amount, 0.02f);
    auto at = [&](const Vector2& f) {
        // The fractions (0.25, 0.5) give pixel (80, 80). A fraction above 1 samples beyond the
        // rectangle: 1.1 gives x = 216, past its right edge at 200 but still on the target.
        return PixelFromBottom(image, static_cast<int>(RECT.x + f.x * RECT.width),
                               static_cast<int>(RECT.y + f.y * RECT.height));
    };
    if (c.amount > 0.0f) {
        EXPECT_THAT(at(c.inside), NearColor(RED, 0));
    }
    EXPECT_THAT(at(c.outside), NearColor(BLACK, 0));
}

// A clockwise quarter from the top is the upper right quadrant, and three quarters
// counter-clockwise from the bottom leave only the lower left one. The eighth from the right also
// settles how angles are measured. In fractions of the rectangle it ends at the lower right corner
// and covers 2000 of 16000 pixels, or 0.125. A true 45 degrees on the 160 by 100 rectangle would
// cover about 0.17 and fail.
INSTANTIATE_TEST_SUITE_P(
    Fills, UiFill,
    ::testing::Values(
        FillCase{"HorizontalHalf",
                 FillMethod::Horizontal,
                 0.5f,
                 FILL_ORIGIN_LEFT,
                 true,
                 {0.25f, 0.5f},
                 {0.75f, 0.5f}},
        FillCase{"HorizontalFromRight",
                 FillMethod::Horizontal,
                 0.3f,
                 FILL_ORIGIN_RIGHT,
                 true,
                 {0.9f, 0.5f},
                 {0.5f, 0.5f}},
        FillCase{"VerticalFromTop",
                 FillMethod::Vertical,
                 0.25f,
                 FILL_ORIGIN_TOP,
                 true,
                 {0.5f, 0.9f},
                 {0.5f, 0.5f}},
        FillCase{"RadialQuarterFromTopClockwise",
                 FillMethod::Radial360,
                 0.25f,
                 RADIAL_ORIGIN_TOP,
                 true,
                 {0.75f, 0.75f},
                 {0.25f, 0.75f}},
        FillCase{"RadialThreeQuartersFromBottomCounter",
                 FillMethod::Radial360,
                 0.75f,
                 RADIAL_ORIGIN_BOTTOM,
                 false,
                 {0.75f, 0.25f},
                 {0.25f, 0.25f}},
        FillCase{"RadialEighthFromRight",
                 FillMethod::Radial360,
                 0.125f,
                 RADIAL_ORIGIN_RIGHT,
                 true,
                 {0.9f, 0.3f},
                 {0.9f, 0.7f}},
        FillCase{"Empty", FillMethod::Horizontal, 0.0f, FILL_ORIGIN_LEFT, true, {}, {0.5f, 0.5f}},
        FillCase{"NoFillIgnoresAmount",
                 FillMethod::None,
                 0.3f,
                 FILL_ORIGIN_LEFT,
                 true,
                 {0.95f, 0.95f},
                 {1.1f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, LaterQuadsDrawOnTopAndAlphaBlends) {
    UiQuad back;
    back.rect = {0, 0, 120, 160};
    back.color = {1, 0, 0, 1};
    UiQuad front;
    front.rect = {60, 0, 120, 160};
    front.color = {0, 0, 1, 0.5f};
    const UiQuad quads[] = {back, front};
    const Image image = Draw(quads, "ui_order");
    EXPECT_THAT(PixelFromBottom(image, 30, 80), NearColor(RED, 0));
    // The quads overlap from x = 60 to 120. There half of the blue lies over half of the red,
    // about 128 each; further right the same blue lies over black. The tolerance of 2 takes up
    // rounding.
    EXPECT_THAT(PixelFromBottom(image, 90, 80), NearColor((Rgba8{128, 0, 128, 255}), 2));
    EXPECT_THAT(PixelFromBottom(image, 150, 80), NearColor((Rgba8{0, 0, 128, 255}), 2));
}

// A quad drawn over a full red one in the same call, against the same two in separate calls
// (nothing is left out across calls): left-out layers must never change the picture.
enum class CoverTexture { None, Opaque, SeeThroughPixel, RenderTarget };

struct CoverCase {
    const char* name;
    UiRect rect;
    Matrix4 transform;
    float alpha;
    CoverTexture texture;
    FillMethod fill;
    float fillAmount;
    bool hides;  // the layer under it is left out
};

// The scale applies first and the shift after it. Scaled(-1, 1, 240) therefore maps x to 240 - x,
// which mirrors the full rectangle onto itself.
Matrix4 Scaled(float x, float y, float dx = 0.0f) {
    return glm::scale(glm::translate(Matrix4(1.0f), Vector3(dx, 0, 0)), Vector3(x, y, 1));
}

class UiCover : public UiRender, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(UiCover, LeavesOutOnlyLayersNothingShowsOf) {
    const CoverCase& c = GetParam();
    Image picture(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            picture.Set(x, y, {0, 0, 255, 255});
        }
    }
    if (c.texture == CoverTexture::SeeThroughPixel) {
        // One texel just short of opaque is the smallest gap an 8-bit alpha can have, and it must
        // already keep the layer below.
        picture.Set(1, 1, {0, 0, 255, 254});
    }
    auto texture = GpuTexture::Create(*device, picture);
    auto drawn = MakeTarget(2, 2);
    renderer->Clear(*drawn, {0, 0, 1, 1});
    ASSERT_NE(texture, nullptr);
    UiQuad under;
    under.rect = {0, 0, WIDTH, HEIGHT};
    under.color = {1, 0, 0, 1};
    UiQuad cover;
    cover.rect = c.rect;
    cover.transform = c.transform;
    // The cover has no red, so red in the result can only come from the layer below.
    cover.color = {0, 1, 1, c.alpha};
    cover.fill = c.fill;
    cover.fillAmount = c.fillAmount;
    if (c.texture == CoverTexture::Opaque || c.texture == CoverTexture::SeeThroughPixel) {
        cover.texture = texture.get();
    } else if (c.texture == CoverTexture::RenderTarget) {
        cover.texture = drawn->ColorTexture();
    }
    // The prediction is checked apart from the pixels, because a layer drawn needlessly leaves the
    // same picture and would not show in the comparison below.
    EXPECT_EQ(HidesTarget(cover, WIDTH, HEIGHT), c.hides);

    const UiQuad both[] = {under, cover};
    const Image together = Draw(both);
    auto target = MakeTarget(WIDTH, HEIGHT);
    renderer->Clear(*target, Color::Black());
    renderer->RenderUI(*target, {&under, 1});
    renderer->RenderUI(*target, {&cover, 1});
    // The two pictures must be equal to the last bit, with no tolerance, since a dropped layer may
    // not change even a rounding.
    EXPECT_TRUE(together.pixels == target->ReadPixels().pixels);
}

const Matrix4 IDENTITY(1.0f);
constexpr UiRect FULL{0, 0, WIDTH, HEIGHT};

// The false cases show where the check must hold back. Some really leave the lower layer visible,
// such as the one 159 rows high. Others cover the target and still count as not hiding it: the
// rectangle turned by 10 degrees reaches well past each edge, and the render target is cleared to
// opaque blue. A needless no costs only a draw, while a wrong yes would change the picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiCover,
    ::testing::Values(
        CoverCase{"PlainColour", FULL, IDENTITY, 1, CoverTexture::None, FillMethod::None, 1, true},
        CoverCase{"OpaquePicture", FULL, IDENTITY, 1, CoverTexture::Opaque, FillMethod::None, 1,
                  true},
        CoverCase{"LargerThanTheTarget",
                  {-10, -10, WIDTH + 20, HEIGHT + 20},
                  IDENTITY,
                  1,
                  CoverTexture::None,
                  FillMethod::None,
                  1,
                  true},
        CoverCase{"ScaledUpToIt",
                  {0, 0, WIDTH / 2, HEIGHT / 2},
                  Scaled(2, 2),
                  1,
                  CoverTexture::Opaque,
                  FillMethod::None,
                  1,
                  true},
        CoverCase{"Mirrored", FULL, Scaled(-1, 1, WIDTH), 1, CoverTexture::None, FillMethod::None,
                  1, true},
        CoverCase{"WhollyFilled", FULL, IDENTITY, 1, CoverTexture::None, FillMethod::Radial360, 1,
                  true},
        CoverCase{"Translucent", FULL, IDENTITY, 0.99f, CoverTexture::None, FillMethod::None, 1,
                  false},
        CoverCase{"OneSeeThroughPixel", FULL, IDENTITY, 1, CoverTexture::SeeThroughPixel,
                  FillMethod::None, 1, false},
        CoverCase{"RenderTargetPicture", FULL, IDENTITY, 1, CoverTexture::RenderTarget,
                  FillMethod::None, 1, false},
        CoverCase{"OneRowShort",
                  {0, 0, WIDTH, HEIGHT - 1},
                  IDENTITY,
                  1,
                  CoverTexture::None,
                  FillMethod::None,
                  1,
                  false},
        CoverCase{"PartlyFilled", FULL, IDENTITY, 1, CoverTexture::None, FillMethod::Horizontal,
                  0.5f, false},
        CoverCase{"Turned",
                  {-WIDTH, -WIDTH, 3 * WIDTH, 3 * WIDTH},
                  glm::rotate(IDENTITY, glm::radians(10.0f), Vector3(0, 0, 1)),
                  1,
                  CoverTexture::None,
                  FillMethod::None,
                  1,
                  false},
        CoverCase{"BeyondTheDepthRange", FULL, glm::translate(IDENTITY, Vector3(0, 0, 2)), 1,
                  CoverTexture::None, FillMethod::None, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, TextureTopRowAppearsAtTheTopOfTheQuad) {
    Image picture(2, 2);
    picture.Set(0, 0, {255, 0, 0, 255});  // top left
    picture.Set(1, 0, {0, 255, 0, 255});  // top right
    picture.Set(0, 1, {0, 0, 255, 255});  // bottom left
    picture.Set(1, 1, {255, 255, 255, 255});
    // Smoothing is off so that each quarter of the quad shows one texel unmixed, which lets the
    // samples be compared exactly.
    auto texture = GpuTexture::Create(*device, picture, {.smooth = false});
    ASSERT_NE(texture, nullptr);
    UiQuad quad;
    quad.rect = {0, 0, WIDTH, HEIGHT};
    quad.texture = texture.get();
    const Image image = Draw({&quad, 1});
    EXPECT_THAT(image.At(10, 10), NearColor(picture.At(0, 0), 0));
    EXPECT_THAT(image.At(WIDTH - 10, 10), NearColor(picture.At(1, 0), 0));
    EXPECT_THAT(image.At(10, HEIGHT - 10), NearColor(picture.At(0, 1), 0));
    EXPECT_THAT(image.At(WIDTH - 10, HEIGHT - 10), NearColor(picture.At(1, 1), 0));
}

TEST_F(UiRender, RenderTargetColourCanBeDrawnAsATexture) {
    auto inner = MakeTarget(16, 16);
    renderer->Clear(*inner, {0, 1, 0, 1});
    UiQuad quad;
    quad.rect = {0, 0, 40, 40};
    quad.texture = inner->ColorTexture();
    const Image image = Draw({&quad, 1});
    EXPECT_THAT(PixelFromBottom(image, 20, 20), NearColor((Rgba8{0, 255, 0, 255}), 0));
    EXPECT_THAT(PixelFromBottom(image, 60, 20), NearColor(BLACK, 0));
}

TEST_F(UiRender, RotatedQuadFollowsItsTransform) {
    UiQuad quad;
    quad.rect = {-50, -10, 100, 20};  // a bar about the origin
    quad.color = {1, 0, 0, 1};
    // The bar turns about the origin first and is then moved, so it stands upright around (120,
    // 80), from x 110 to 130 and y 30 to 130. Unturned it would reach from x 70 to 170 and cover
    // (160, 80), so black there proves the turn.
    quad.transform = glm::rotate(glm::translate(Matrix4(1.0f), Vector3(120, 80, 0)),
                                 glm::radians(90.0f), Vector3(0, 0, 1));
    const Image image = Draw({&quad, 1}, "ui_rotated");
    EXPECT_THAT(PixelFromBottom(image, 120, 120), NearColor(RED, 0));
    EXPECT_THAT(PixelFromBottom(image, 160, 80), NearColor(BLACK, 0));
}

TEST_F(UiRender, TextDrawsItsGlyphsInsideItsMeasuredBox) {
    auto font =
        Font::Load(std::filesystem::path(PW_SOURCE_CONTENT_DIR) / Font::DEFAULT_FONT_PATH, 32);
    ASSERT_NE(font, nullptr);
    const std::string text = "Piecewise 123";
    const TextSize size = font->Measure(text);
    auto texture = MakeTextTexture(*device, *font, text);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), size.width);
    EXPECT_EQ(texture->Height(), size.height);

    UiQuad quad;
    // The quad has the texture's size in pixels, so the text is drawn unscaled.
    quad.rect = {10, 60, static_cast<float>(size.width), static_cast<float>(size.height)};
    quad.color = {1, 1, 0, 1};
    quad.texture = texture.get();
    const Image image = Draw({&quad, 1}, "ui_text");
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgba8 p = PixelFromBottom(image, x, y);
            // The box includes its left and bottom edges but not its right and top ones, so it
            // holds exactly width times height pixels.
            const bool inBox = x >= 10 && x < 10 + size.width && y >= 60 && y < 60 + size.height;
            // The text is yellow on black, so even a faint trace of red or green counts, which
            // catches the soft edge of a glyph that spills out of the box.
            if (p.r > 0 || p.g > 0) {
                (inBox ? inside : outside) += 1;
            }
        }
    }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace engine::test
