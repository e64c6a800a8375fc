// The layout keeps sizes and skips elements nothing changed for: what is drawn and hit must
// be what a layout from scratch gives after every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRaycast.h"

using namespace engine;

namespace {

using LayoutCacheTest = engine::testing::UiFixture;

// A layout from scratch, without anything kept: the element's size and local position.
struct Fresh {
    // Width and height in canvas units, with the stretch from the anchors already added.
    Vector2 size;
    // Position of the element's pivot measured from the parent's pivot, or from the canvas centre
    // for a direct child of the canvas.
    Vector2 local;
};

// Mixes the width and height ratios in log space, so doubling one and halving the other cancel out
// at a match of 0.5. With a reference of 1080 by 1920 and a screen of 540 by 1920 the logs are -1
// and 0: a match of 0 gives scale 0.5 and a canvas of 1080 by 3840, a match of 1 gives scale 1 and
// 540 by 1920.
Vector2 CanvasSize(const Canvas& canvas) {
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const float byWidth = std::log2(screen.x / canvas.referenceResolution.x);
    const float byHeight = std::log2(screen.y / canvas.referenceResolution.y);
    return screen / std::exp2(byWidth + (byHeight - byWidth) * canvas.matchWidthOrHeight);
}

// Recurses up through the parents until one carries a Canvas, computing each size anew from
// anchors, pivot and size delta, and never reading a size the layout has kept. The object must
// have a parent, and the chain must end at a canvas with a RectTransform on each element below it.
Fresh FromScratch(const SceneObject& object) {
    const SceneObject* parent = object.ParentPtr();
    auto rect = object.GetComponent<RectTransform>();
    // The canvas ends the recursion: its size comes from the screen, and its origin is its centre,
    // hence the fixed 0.5 where other parents use their own pivot.
    if (auto canvas = parent->GetComponent<Canvas>()) {
        const Vector2 parentSize = CanvasSize(*canvas);
        const Vector2 parentMin = -0.5f * parentSize;
        const Vector2 spanMin = parentMin + rect->AnchorMin() * parentSize;
        const Vector2 spanMax = parentMin + rect->AnchorMax() * parentSize;
        return {parentSize * (rect->AnchorMax() - rect->AnchorMin()) + rect->SizeDelta(),
                spanMin + (spanMax - spanMin) * rect->Pivot() + rect->AnchoredPosition()};
    }
    const Fresh above = FromScratch(*parent);
    const Vector2 parentPivot = parent->GetComponent<RectTransform>()->Pivot();
    const Vector2 parentMin = -parentPivot * above.size;
    const Vector2 spanMin = parentMin + rect->AnchorMin() * above.size;
    const Vector2 spanMax = parentMin + rect->AnchorMax() * above.size;
    return {above.size * (rect->AnchorMax() - rect->AnchorMin()) + rect->SizeDelta(),
            spanMin + (spanMax - spanMin) * rect->Pivot() + rect->AnchoredPosition()};
}

struct Tree {
    // One chain, each the parent of the next, so a change high up has to reach the label through
    // several levels.
    Handle<RectTransform> panel, row, button, label;
    Handle<UiImage> image;
};

struct ChangeCase {
    const char* name;
    // Applied to a settled tree. The casts to LayoutChanges inside the cases hold because the loop
    // passes no other fixture type.
    std::function<void(engine::testing::UiFixture&, Tree&)> change;
};

// A fixture made by hand, so each case gets its own engine state within one test. The public using
// declarations let the case lambdas call the helpers.
class LayoutChanges : public engine::testing::UiFixture {
  public:
    // Test leaves this pure virtual; without a body the class could not be instantiated directly.
    void TestBody() override {}
    using UiFixture::Element;
    using UiFixture::Step;
    Handle<Canvas> TheCanvas() { return canvas; }
    Handle<SceneObject> TheCanvasObject() { return canvasObject; }
};

TEST(LayoutCacheChanges, EveryChangeIsLaidOutAsFromScratch) {
    const ChangeCase cases[] = {
        {"a parent resized",
         [](auto&, Tree& t) {
             t.panel->SetSizeDelta({-300, -500});
         }},
        {"an anchor changed",
         [](auto&, Tree& t) {
             t.row->SetAnchorMin({0.1f, 0.2f});
         }},
        {"a pivot changed",
         [](auto&, Tree& t) {
             t.row->SetPivot({0.0f, 1.0f});
         }},
        {"a size along an axis",
         [](auto&, Tree& t) {
             t.panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 700);
         }},
        {"an element reparented",
         [](auto&, Tree& t) { t.button->Owner().SetParent(t.panel->Owner().Self(), false); }},
        {"a parent resized while hidden, then shown",
         [](auto& f, Tree& t) {
             t.panel->Owner().SetActive(false);
             // The frame runs while the panel is inactive, so the resize below lands on an element
             // that is already hidden.
             static_cast<LayoutChanges&>(f).Step();
             t.panel->SetSizeDelta({-50, -900});
             t.panel->Owner().SetActive(true);
         }},
        {"an element activated after its parent moved",
         [](auto& f, Tree& t) {
             t.button->Owner().SetActive(false);
             // Lets the layout pass a frame without the button before its parent changes.
             static_cast<LayoutChanges&>(f).Step();
             t.row->SetAnchorMax({0.9f, 0.6f});
             t.button->Owner().SetActive(true);
         }},
        {"the window resized", [](auto&, Tree&) { Screen::SetSize(540, 1200); }},
        {"the canvas scaler changed",
         [](auto& f, Tree&) {
             // At 0 only the width ratio counts, so CanvasSize divides the screen by screen.x /
             // reference x.
             static_cast<LayoutChanges&>(f).TheCanvas()->matchWidthOrHeight = 0.0f;
             Screen::SetSize(1200, 1920);
         }},
        {"an outside move, then the parent resized",
         [](auto& f, Tree& t) {
             t.button->Owner().SetLocalPosition({12, 34, 0});
             // The move has to be taken in against the row's old size first: FromScratch reads the
             // anchored position, not the local one.
             static_cast<LayoutChanges&>(f).Step();
             t.row->SetSizeDelta({40, 300});
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutChanges f;
        Tree t;
        t.panel = f.Element("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -20}, {-100, -200});
        // On a 1080 by 1920 canvas the panel is 980 by 1720, so the row is 980 - 20 = 960 wide and
        // 0.25 * 1720 = 430 high. Its span runs from y -430 to 0, which puts its centre at -215 +
        // 15 = -200.
        t.row = f.Element("Row", {0, 0.25f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 15}, {-20, 0},
                          t.panel->Owner().Self());
        // Both anchors are the same point, so the size is 200 by 80 whatever the row measures,
        // while the position follows the row's far corner.
        t.button =
            f.Element("Button", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {200, 80}, t.row->Owner().Self());
        t.image = t.button->Owner().AddComponent<UiImage>();
        t.label = f.Element("Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10},
                            t.button->Owner().Self());
        f.Step(2);  // laid out and settled: nothing is marked any more
        c.change(f, t);
        // What a reader sees at once, before the frame's layout...
        const Vector2 size = t.label->Size();
        EXPECT_NEAR(size.x, FromScratch(t.label->Owner()).size.x, 1e-3f);
        EXPECT_NEAR(size.y, FromScratch(t.label->Owner()).size.y, 1e-3f);
        // Taken before the frame and compared with the same rectangle after it, so a position
        // still waiting for layout would show as a difference.
        const Rect before = t.button->ScreenRect();
        f.Step();
        // ...and after it: every element where a layout from scratch puts it.
        for (const auto& rect : {t.panel, t.row, t.button, t.label}) {
            SCOPED_TRACE(rect->Owner().Name());
            const Fresh fresh = FromScratch(rect->Owner());
            EXPECT_NEAR(rect->Size().x, fresh.size.x, 1e-3f);
            EXPECT_NEAR(rect->Size().y, fresh.size.y, 1e-3f);
            EXPECT_NEAR(rect->Owner().LocalPosition().x, fresh.local.x, 1e-2f);
            EXPECT_NEAR(rect->Owner().LocalPosition().y, fresh.local.y, 1e-2f);
        }
        const Rect after = t.button->ScreenRect();
        EXPECT_NEAR(before.x, after.x, 1e-2f);
        EXPECT_NEAR(before.y, after.y, 1e-2f);
        EXPECT_NEAR(before.width, after.width, 1e-2f);
        // The hit follows the drawn rectangle.
        const Vector2 inside(after.x + after.width * 0.5f, after.y + after.height * 0.5f);
        // Two units off the corner. Something else may lie there, so only the button's image is
        // ruled out.
        const Vector2 outside(after.x - 2.0f, after.y - 2.0f);
        EXPECT_EQ(UiRaycastTop(inside).Get(), t.image.Get());
        EXPECT_NE(UiRaycastTop(outside).Get(), t.image.Get());
    }
}

// A steady frame lays nothing out: the element's position stays as written, an outside move
// stays where it was put (and is taken in as the anchored position).
TEST_F(LayoutCacheTest, OutsideMovesAreKeptAndTakenIn) {
    auto parent = Element("Parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    auto child = Box("Child", {10, 10}, {50, 50}, parent->Owner().Self());
    Step(2);
    // Written on the object itself, past the anchored position the layout works from.
    child->Owner().SetLocalPosition({100, 200, 0});
    Step(2);
    EXPECT_FLOAT_EQ(child->Owner().LocalPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(child->Owner().LocalPosition().y, 200.0f);
    // The move was made against the parent's old size: a resize moves it with the anchor.
    const Vector2 taken = child->AnchoredPosition();
    // 200 narrower around a centred pivot: the parent's left edge moves 100 to the right, and its
    // height stays.
    parent->SetSizeDelta({-300, -100});
    Step();
    // The anchored position is what survives a resize; the local position is derived from it and
    // moves from 100 to 200.
    EXPECT_FLOAT_EQ(child->AnchoredPosition().x, taken.x);
    EXPECT_NEAR(child->Owner().LocalPosition().x, 100.0f + 100.0f, 1e-3f);
}

}  // namespace
