/*
 * Checks the rectangles that anchors, pivots, sizes, scales and parents give, mostly in screen
 * pixels. Elements are built on the fixture's canvas, whose reference size is 1080 x 1920 units,
 * then the screen, the anchors or the parent change and the results are read back. Most checks run
 * no frame in between, so layout values must be up to date whenever they are asked for.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Instantiate.h"

using namespace engine;

namespace {

using LayoutTest = engine::testing::UiFixture;

// Compares with a small tolerance because canvas scaling works in floats, and field by field so
// that a failure names the wrong one.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
    const char* name;
    Vector2 screen;
    // Position is the pivot's offset from the anchors and size is added to the anchor span, both
    // in canvas units. Stretched over 1080 units, a size of -20 gives a width of 1060, and a
    // centred pivot leaves 10 on each side.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels
};

TEST_F(LayoutTest, AnchorsPivotAndCanvasScale) {
    const LayoutCase cases[] = {
        {"centred",
         {1080, 1920},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"stretched with margins",
         {1080, 1920},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 1060, 1880}},
        {"top right corner",
         {1080, 1920},
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 50},
         {870, 1860, 200, 50}},
        {"bottom bar, pivot low",
         {1080, 1920},
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {0, 100},
         {0, 30, 1080, 100}},
        // Half the pixels: the canvas keeps 1080 x 1920 units at scale 0.5.
        {"top right on a small screen",
         {540, 960},
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 50},
         {435, 930, 100, 25}},
        // Matched on height: 2340 / 1920 pixels per unit; the canvas is narrower in units.
        {"stretched on a tall screen",
         {1080, 2340},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0, 1080, 2340}},
        {"centred on a tall screen",
         {1080, 2340},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {540 - 60.9375f, 1170 - 60.9375f, 121.875f, 121.875f}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The size has to be set before the check because it decides the canvas scale. At 540 x
        // 960 the scale is 0.5, so the top right box ends 5 pixels from the edge and starts at 540
        // - 5 - 100 = 435.
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        auto rect = Element(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rect->ScreenRect(), c.expected);
        // The element's world position is its pivot in screen pixels.
        const Vector3 world = rect->Owner().Position();
        EXPECT_NEAR(world.x, c.expected.x + c.pivot.x * c.expected.width, 1e-3f);
        EXPECT_NEAR(world.y, c.expected.y + c.pivot.y * c.expected.height, 1e-3f);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParent) {
    // The lower half of the screen, and a box hanging from its top edge.
    auto half = Element("half", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto child =
        Element("child", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 100}, half->GameObject());
    // The parent's top edge is at 960 and the child's top hangs 10 below it, so its bottom is 960
    // - 10 - 100 = 850.
    ExpectRect(child->ScreenRect(), {490, 850, 100, 100});

    // Resizing the parent moves the child with its anchor.
    half->SetAnchorMax({1, 0.25f});
    // The parent's top is now at 480, which gives 480 - 10 - 100 = 370. The stored offset does not
    // change.
    ExpectRect(child->ScreenRect(), {490, 370, 100, 100});
    EXPECT_EQ(child->AnchoredPosition(), Vector2(0, -10));
}

TEST_F(LayoutTest, SizeWithCurrentAnchors) {
    auto bar = Element("bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    // The anchors already span 1080 units, so reaching a width of 500 takes a negative delta of
    // -580.
    EXPECT_EQ(bar->SizeDelta(), Vector2(500 - 1080, 80));
    EXPECT_NEAR(bar->Size().x, 500, 1e-3f);
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
    EXPECT_NEAR(bar->Rect().height, 120, 1e-3f);
    EXPECT_NEAR(bar->Rect().y, 0, 1e-3f);  // pivot at the bottom
}

TEST_F(LayoutTest, LocalScaleScalesAroundThePivot) {
    auto box = Element("box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {100, 40});
    box->Owner().SetLocalScale(Vector3(2.0f));
    // The pivot, at the middle of the bottom edge, stays at (540, 960). Doubling the width spreads
    // it to 440 and 640, and the height grows upward only.
    ExpectRect(box->ScreenRect(), {440, 960, 200, 80});
}

TEST_F(LayoutTest, MovingTheSceneObjectMovesTheAnchoredPosition) {
    auto box = Element("box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    box->Owner().SetPosition({600, 1000, 0});  // screen pixels
    // The anchor is the screen centre (540, 960) and the scale is 1, so the offset is (600 - 540,
    // 1000 - 960).
    EXPECT_NEAR(box->AnchoredPosition().x, 60, 1e-3f);
    EXPECT_NEAR(box->AnchoredPosition().y, 40, 1e-3f);
    ExpectRect(box->ScreenRect(), {550, 950, 100, 100});

    // Reparenting keeps the world position and re-expresses it under the new parent.
    auto corner = Element("corner", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    box->Owner().SetParent(corner->GameObject(), true);
    // The corner element covers 100 to 300, so the box's centred anchor is now at 200. The offset
    // grows to 400 while the box stays where it was on screen.
    EXPECT_NEAR(box->AnchoredPosition().x, 600 - 200, 1e-3f);
    ExpectRect(box->ScreenRect(), {550, 950, 100, 100});
}

TEST_F(LayoutTest, InstantiatedCopyKeepsItsLayoutUnderAnotherParent) {
    auto window = Element("window", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto button = Element("button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 100},
                          window->GameObject());
    auto other = Element("other", {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // The copy takes over its anchored values and not its world position, so it moves along with
    // the new parent.
    auto copy = Instantiate(button->Owner(), other->GameObject());
    auto copyRect = copy->GetComponent<RectTransform>();
    EXPECT_EQ(copyRect->AnchoredPosition(), Vector2(0, 50));
    // The other parent is the upper half, starting at 960, so the bottom is 960 + 50 and the left
    // edge is 540 - 150.
    ExpectRect(copyRect->ScreenRect(), {390, 1010, 300, 100});
}

TEST_F(LayoutTest, CanvasFollowsTheScreenSize) {
    auto full = Element("full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Screen::SetSize(720, 1280);
    Step();
    // This screen has the same proportions as the reference size, so matching width or height
    // gives the same factor.
    EXPECT_NEAR(canvas->ScaleFactor(), 720.0f / 1080.0f, 1e-5f);
    ExpectRect(full->ScreenRect(), {0, 0, 720, 1280});
    // Matching the width instead on a wide screen.
    canvas->matchWidthOrHeight = 0.0f;
    Screen::SetSize(2160, 1920);
    // The factor is 2160 / 1080 = 2, which leaves 1920 / 2 = 960 units of height. No frame is run
    // before reading it.
    EXPECT_NEAR(canvas->ScaleFactor(), 2.0f, 1e-5f);
    EXPECT_NEAR(canvas->Size().y, 960.0f, 1e-3f);
}

}  // namespace
