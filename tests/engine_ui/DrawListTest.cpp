/*
 * Lays out small canvases and checks the list of quads and texts built from them: place, texture
 * part, colour, order and transform. The list is a snapshot, so a test changes a component and
 * builds the list again to see the effect. Elements that would show nothing, such as empty fills,
 * fully faded images and empty texts, must be left out rather than listed as invisible. Expected
 * rects are in screen pixels with y pointing up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

class DrawListTest : public engine::testing::UiFixture {
  protected:
    // A 200 x 100 image with its lower left corner at (100, 200).
    Handle<UiImage> MakeImage(const std::string& name = "image",
                              Handle<SceneObject> parent = nullptr) {
        auto rect = Box(name, {100, 200}, {200, 100}, parent);
        return rect->Owner().AddComponent<UiImage>();
    }
    // Covers the fixture's own canvas alone; the test with two canvases calls the builder without
    // an argument instead.
    UiDrawList Draw() { return BuildUiDrawList(*canvas); }
};

// Compares with a small tolerance, since the values pass through float layout arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(DrawListTest, SimpleImageCoversItsRectWithTheSpriteUv) {
    auto texture = std::make_shared<Texture>();
    texture->width = 256;
    texture->height = 128;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {64, 32, 128, 64};
    auto image = MakeImage();
    image->sprite = sprite;
    image->color = {1, 0, 0, 1};

    const UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    const UiDrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, UiDrawItem::Kind::Quad);
    ExpectRect(item.rect, {100, 200, 200, 100});
    // The sprite's texels divided by the texture size: 64 / 256 and 32 / 128 give the corner, 128
    // / 256 and 64 / 128 the size.
    ExpectRect(item.uv, {0.25f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(item.texture, texture.get());
    EXPECT_EQ(item.color, Color(1, 0, 0, 1));
    EXPECT_EQ(item.source, image.Get());
    // An element that isn't rotated gets the identity, so its rect can be used as it is.
    EXPECT_EQ(item.transform, Matrix4(1.0f));
}

// One way to fill the 200 x 100 image by half, with the part of the rect and of the texture that
// must remain.
struct FillCase {
    const char* name;
    UiImage::FillMethod method;
    int origin;
    Rect rect;
    Rect uv;
};

TEST_F(DrawListTest, LinearFillsCutRectAndUv) {
    const FillCase cases[] = {
        {"horizontal from the left",
         UiImage::FillMethod::Horizontal,
         UiImage::ORIGIN_LEFT,
         {100, 200, 100, 100},
         {0, 0, 0.5f, 1}},
        {"horizontal from the right",
         UiImage::FillMethod::Horizontal,
         UiImage::ORIGIN_RIGHT,
         {200, 200, 100, 100},
         {0.5f, 0, 0.5f, 1}},
        {"vertical from the bottom",
         UiImage::FillMethod::Vertical,
         UiImage::ORIGIN_BOTTOM,
         {100, 200, 200, 50},
         {0, 0, 1, 0.5f}},
        {"vertical from the top",
         UiImage::FillMethod::Vertical,
         UiImage::ORIGIN_TOP,
         {100, 250, 200, 50},
         {0, 0.5f, 1, 0.5f}},
    };
    auto image = MakeImage();
    image->type = UiImage::Type::Filled;
    image->fillAmount = 0.5f;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        const UiDrawList list = Draw();
        ASSERT_EQ(list.items.size(), 1u);
        // Rect and uv must be cut on the same side, or the picture would be squeezed or shifted
        // instead of hidden. From the right, x starts at 100 + 100 = 200 and u at 0.5.
        ExpectRect(list.items[0].rect, c.rect);
        ExpectRect(list.items[0].uv, c.uv);
        // The cut is already in the rect and uv, so the renderer has nothing left to do for a
        // linear fill.
        EXPECT_FALSE(list.items[0].radialFill);
    }
}

TEST_F(DrawListTest, RadialFillIsLeftToTheRendererAndEmptyFillsDrawNothing) {
    auto image = MakeImage();
    image->type = UiImage::Type::Filled;
    image->fillMethod = UiImage::FillMethod::Radial360;
    image->fillOrigin = UiImage::RADIAL_ORIGIN_TOP;
    image->fillClockwise = false;
    image->fillAmount = 0.25f;
    UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_TRUE(list.items[0].radialFill);
    EXPECT_FLOAT_EQ(list.items[0].fillAmount, 0.25f);
    EXPECT_EQ(list.items[0].fillOrigin, UiImage::RADIAL_ORIGIN_TOP);
    EXPECT_FALSE(list.items[0].fillClockwise);
    // A radial fill can't be expressed by cutting the rect, so the full rect is passed on along
    // with the amount, origin and direction.
    ExpectRect(list.items[0].rect, {100, 200, 200, 100});

    image->fillAmount = 0.0f;
    EXPECT_TRUE(Draw().items.empty());
    image->fillAmount = 1.5f;  // clamped: a full image
    list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    // 1.5 is clamped to 1, and a full circle hides nothing, so it is drawn as a plain image.
    EXPECT_FALSE(list.items[0].radialFill);
}

TEST_F(DrawListTest, CanvasGroupAlphaFadesEverythingBelow) {
    auto panel = Box("panel", {0, 0}, {500, 500});
    auto outer = panel->Owner().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    auto inner = Box("inner", {0, 0}, {400, 400}, panel->GameObject());
    auto innerGroup = inner->Owner().AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    auto image = MakeImage("image", inner->GameObject());
    image->color = {1, 1, 1, 0.8f};

    UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. The groups change alpha and
    // leave red as it was.
    EXPECT_NEAR(list.items[0].color.a, 0.8f * 0.5f * 0.5f, 1e-6f);
    EXPECT_EQ(list.items[0].color.r, 1.0f);

    innerGroup->ignoreParentGroups = true;
    // The outer group is cut off, so only the inner 0.5 counts: 0.4.
    EXPECT_NEAR(Draw().items.at(0).color.a, 0.8f * 0.5f, 1e-6f);
    innerGroup->SetEnabled(false);  // a disabled group has no say
    // Again 0.4, but by another route: with the inner group disabled its wish to ignore the
    // parents is void too, and the 0.5 now comes from the outer group.
    EXPECT_NEAR(Draw().items.at(0).color.a, 0.8f * 0.5f, 1e-6f);
    outer->alpha = 0.0f;  // fully faded: not drawn at all
    EXPECT_TRUE(Draw().items.empty());
}

// The walk goes depth first with a parent before its children, so later items are painted over
// earlier ones. Inactive objects and disabled images are skipped.
TEST_F(DrawListTest, DrawOrderFollowsTheHierarchy) {
    auto back = MakeImage("back");
    auto front = MakeImage("front");
    auto child = MakeImage("child", back->GameObject());
    auto hidden = MakeImage("hidden");
    hidden->Owner().SetActive(false);
    auto off = MakeImage("off");
    off->SetEnabled(false);

    UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].source, back.Get());
    EXPECT_EQ(list.items[1].source, child.Get());
    // The child was made after the front image but comes before it, because it belongs to the back
    // one.
    EXPECT_EQ(list.items[2].source, front.Get());

    // Moving an object to the end takes its children along, giving front, back, child.
    back->Owner().SetAsLastSibling();
    list = Draw();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].source, front.Get());
    EXPECT_EQ(list.items[2].source, child.Get());
}

TEST_F(DrawListTest, CanvasesDrawBySortOrder) {
    auto low = MakeImage("low");
    auto overlay = SceneObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortOrder = 5;
    auto high = overlay->AddComponent<UiImage>();
    canvas->sortOrder = 1;

    // Without an argument the builder gathers the canvases and sorts them, here 1 before 5.
    UiDrawList list = BuildUiDrawList();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].source, low.Get());
    EXPECT_EQ(list.items[1].source, high.Get());
    EXPECT_EQ(list.items[1].canvasSortOrder, 5);
    ExpectRect(list.items[1].rect, {0, 0, 1080, 1920});  // a canvas's own rect is the screen
}

TEST_F(DrawListTest, TextItemCarriesStringSizeAndAlignment) {
    Screen::SetSize(540, 960);  // half scale: font pixels halve too
    auto rect = Box("label", {100, 200}, {400, 100});
    auto text = rect->Owner().AddComponent<UiText>();
    text->text = "Level 12";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {0, 0, 0, 1};

    UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    const UiDrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(item.text, "Level 12");
    // The screen is half of 1080 x 1920, so a font size of 40 becomes 20 pixels, and the rect
    // below is halved in the same way.
    EXPECT_FLOAT_EQ(item.fontSize, 20.0f);
    EXPECT_EQ(item.alignment, TextAnchor::MiddleCenter);
    ExpectRect(item.rect, {50, 100, 200, 50});

    // Without a renderer the size is estimated; the block is centred in the rect.
    const Rect placed = text->TextScreenRect();
    // Eight characters, the space included, at an estimated 0.6 of the font size each: 8 * 0.6 *
    // 20 = 96.
    EXPECT_NEAR(placed.width, 8 * 0.6f * 20, 1e-3f);
    EXPECT_NEAR(placed.Center().x, 150, 1e-3f);
    EXPECT_NEAR(placed.Center().y, 125, 1e-3f);

    text->text.clear();
    EXPECT_TRUE(Draw().items.empty());
}

TEST_F(DrawListTest, RotatedElementKeepsItsRectAndGetsATransform) {
    auto image = MakeImage();
    auto rect = image->GetRectTransform();
    // The pivot moves to the centre and stays at the anchored point (100, 200).
    rect->SetPivot({0.5f, 0.5f});
    rect->Owner().SetLocalEulerAngles({0, 0, 90});
    const UiDrawItem item = Draw().items.at(0);
    // The rect is given before rotation: 100 - 200 / 2 = 0 and 200 - 100 / 2 = 150. The turn is
    // found in the transform alone.
    ExpectRect(item.rect, {0, 150, 200, 100});
    // A quarter turn counter-clockwise about the pivot takes the lower left corner
    // (-100, -50 from the pivot) to (50, -100) from it.
    const Vector4 corner = item.transform * Vector4(item.rect.x, item.rect.y, 0, 1);
    // The pivot plus the turned offset: 100 + 50 = 150 and 200 - 100 = 100.
    EXPECT_NEAR(corner.x, 150, 1e-3f);
    EXPECT_NEAR(corner.y, 100, 1e-3f);
}

TEST_F(DrawListTest, NativeSizeAndPreservedAspect) {
    auto texture = std::make_shared<Texture>();
    texture->width = 64;
    texture->height = 64;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 64, 32};
    sprite->pixelsPerUnit = 50;  // two canvas units per texel
    auto image = MakeImage();
    image->sprite = sprite;

    image->preserveAspect = true;  // 200 x 100 box keeps a 2:1 sprite as it is; make it square
    image->GetRectTransform()->SetSizeDelta({200, 200});
    // The width of 200 allows a height of 200 / 2 = 100 at the sprite's 2:1 shape, and the spare
    // height stays empty above.
    ExpectRect(Draw().items.at(0).rect, {100, 200, 200, 100});  // pivot (0, 0): kept low

    image->SetNativeSize();
    // 64 x 32 texels at two units each; the size comes from the sprite's rect, not from the 64 x
    // 64 texture.
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), Vector2(128, 64));
}

}  // namespace
