/*
 * Checks how pointer input reaches UI elements: which graphic lies under a point, and which click,
 * hover and drag events follow from it. Tests place boxes with the fixture, inject pointer input,
 * and call Step so that the event system handles it; the results are read from the `clicks` list,
 * from a button's state or from small recorder components. Input takes effect at a Step, so where
 * a test puts its steps decides which changes are seen together and which one after another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRaycast.h"

using namespace engine;

namespace {

class EventSystemTest : public engine::testing::UiFixture {
  protected:
    // A 200 x 100 image-backed button with its lower left corner at (100, 200).
    Handle<Button> MakeButton(const std::string& name = "button",
                              Handle<SceneObject> parent = nullptr) {
        auto rect = Box(name, {100, 200}, {200, 100}, parent);
        rect->Owner().AddComponent<UiImage>();
        auto button = rect->Owner().AddComponent<Button>();
        // The name is copied into the handler, since the parameter is gone by the time a click
        // comes. Handlers added later run after this one.
        button->onClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
    Handle<UiImage> MakeImage(const std::string& name, Vector2 corner, Vector2 size,
                              Handle<SceneObject> parent = nullptr) {
        return Box(name, corner, size, parent)->Owner().AddComponent<UiImage>();
    }

    // The button covers x 100 to 300 and y 200 to 300, so this point is on it and the next is
    // clear of it.
    const Vector2 inside{150, 250};
    const Vector2 outside{600, 900};
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, HitsAreTopmostFirst) {
    auto back = MakeImage("back", {0, 0}, {500, 500});
    auto front = MakeImage("front", {100, 100}, {100, 100});
    auto child = MakeImage("child", {0, 0}, {50, 50}, back->GameObject());

    // The point is in `back` and `front` but not in the 50 x 50 child, which is why there are two
    // hits.
    std::vector<Handle<Graphic>> hits = UiRaycastAll({120, 120});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], Handle<Graphic>(front));
    EXPECT_EQ(hits[1], Handle<Graphic>(back));
    EXPECT_EQ(UiRaycastTop({10, 10}), Handle<Graphic>(child));  // children above parents

    front->raycastTarget = false;
    EXPECT_EQ(UiRaycastTop({120, 120}), Handle<Graphic>(back));
    // As last sibling `back` now lies over `front`. The flag is restored on the next line so that
    // order alone decides.
    back->Owner().SetAsLastSibling();
    front->raycastTarget = true;
    EXPECT_EQ(UiRaycastTop({120, 120}), Handle<Graphic>(back));

    // A group that does not block lets the point through to `front`, although `back` is still on
    // top. With `front` switched off as well, nothing is left to hit at that point.
    back->Owner().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiRaycastTop({120, 120}), Handle<Graphic>(front));
    EXPECT_FALSE(IsPointOverUI({800, 800}));
    front->Owner().SetActive(false);
    EXPECT_FALSE(IsPointOverUI({120, 120}));
}

TEST_F(EventSystemTest, HigherCanvasSortOrderIsHitFirst) {
    auto below = MakeImage("below", {0, 0}, {500, 500});
    auto overlayObject = SceneObject::Create("Overlay");
    auto overlay = overlayObject->AddComponent<Canvas>();
    auto above = MakeImage("above", {0, 0}, {500, 500}, overlayObject);
    EXPECT_EQ(UiRaycastTop({10, 10}), Handle<Graphic>(above));  // same order: scene order
    // Sort order outranks scene order: at -1 the later canvas falls behind the fixture's.
    overlay->sortOrder = -1;
    EXPECT_EQ(UiRaycastTop({10, 10}), Handle<Graphic>(below));
}

TEST_F(EventSystemTest, RotatedElementIsHitWhereItIsDrawn) {
    // A long thin bar turned upright about its centre (200, 250).
    auto bar = MakeImage("bar", {0, 0}, {200, 20});
    auto rect = bar->GetRectTransform();
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({200, 250});
    rect->Owner().SetLocalEulerAngles({0, 0, 90});
    // Upright, the bar covers x 190 to 210 and y 150 to 350, so this point is on it. The next
    // would be on the bar only if the turn were ignored, as it would then span x 100 to 300.
    EXPECT_TRUE(IsPointOverUI({200, 330}));
    EXPECT_FALSE(IsPointOverUI({280, 250}));
}

TEST_F(EventSystemTest, PressAndReleaseOnAButtonClicks) {
    MakeEventSystem();
    auto button = MakeButton();
    Click(inside);
    EXPECT_EQ(clicks, std::vector<std::string>{"button"});

    // Released elsewhere: no click.
    InputSystem::Inject().PointerDown(inside);
    Step();
    // The press shows in the state before any release, while the click waits for the release.
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    InputSystem::Inject().PointerMove(outside);
    InputSystem::Inject().PointerUp();
    Step(2);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
}

TEST_F(EventSystemTest, TopmostGraphicTakesTheClick) {
    MakeEventSystem();
    MakeButton("under");
    // Made later, so it lies above the button. It has no click handler, yet the click must stop at
    // it and not fall through.
    MakeImage("cover", {0, 0}, {400, 400});
    Click(inside);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, NothingReactsWhileSwitchedOff) {
    auto events = MakeEventSystem();
    auto button = MakeButton();
    events->SetEnabled(false);
    Click(inside);
    EXPECT_TRUE(clicks.empty());

    // A press made while off is not completed by a release after switching on.
    InputSystem::Inject().PointerDown(inside);
    Step();
    // The system sees just the release. Without a press of its own to match, that must not count
    // as a click.
    events->SetEnabled(true);
    InputSystem::Inject().PointerUp();
    Step(2);
    EXPECT_TRUE(clicks.empty());

    // Switching off in the middle of a press cancels it.
    InputSystem::Inject().PointerDown(inside);
    Step();
    events->SetEnabled(false);
    // Checked without a Step: the press is cancelled inside SetEnabled, so the button does not
    // stay pressed while the system is off.
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    InputSystem::Inject().PointerUp();
    Step();
    events->SetEnabled(true);
    Step();
    EXPECT_TRUE(clicks.empty());

    // An ordinary click shows that the cancelled press left nothing behind that blocks later ones.
    Click(inside);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, GroupThatIsNotInteractableStopsClicksAndTints) {
    MakeEventSystem();
    auto panel = Box("panel", {0, 0}, {1000, 1000});
    // The group sits on the parent, so the button must take its disabled state from an ancestor.
    auto group = panel->Owner().AddComponent<CanvasGroup>();
    auto button = MakeButton("button", panel->GameObject());
    group->interactable = false;
    Click(inside);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
    Step(10);  // the tint fades to the disabled colour
    EXPECT_EQ(button->targetGraphic->RendererColor(), button->colors.disabledColor);

    group->interactable = true;
    Click(inside);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ButtonDestroyedByItsOwnClickIsSafe) {
    MakeEventSystem();
    auto button = MakeButton();
    // Runs after the handler that records the click, so the click is counted before the button
    // goes. The handle then tests false.
    button->onClick.Add([&] { Destroy(button->GameObject()); });
    Click(inside);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(button);
    Click(inside);  // nothing left to hit
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, PointerOverUiFollowsThePointer) {
    MakeButton();
    InputSystem::Inject().PointerMove(inside);
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    InputSystem::Inject().PointerMove(outside);
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// Records the enter and exit events it gets, named by its object.
class HoverRecorder : public Component, public PointerEnterHandler, public PointerExitHandler {
    PW_COMPONENT(HoverRecorder)
  public:
    // Belongs to the test. It must be set before the first event, because the handlers use it
    // unchecked, and the vector must outlive the component.
    std::vector<std::string>* events = nullptr;

    void OnPointerEnter(const PointerEventData&) override {
        events->push_back("enter " + Owner().Name());
    }
    void OnPointerExit(const PointerEventData&) override {
        events->push_back("exit " + Owner().Name());
    }
};

// The hit is worked out again only when something it depends on changed, so every way an
// element can come under a pointer that stays still, and leave it, must be seen: the enter
// after the change, the exit after the change back, and nothing while nothing changes.
TEST_F(EventSystemTest, AnElementComingUnderAStillPointerIsEnteredAndLeft) {
    // Each change puts the 100 x 100 target (made away from the pointer, at (600, 200)) under
    // the pointer or back where it was.
    using Change = std::function<void(RectTransform & target, SceneObject & holder, bool under)>;
    // Moves by 500 relative to the present place, so it works for the target and for its parent
    // alike: x 600 becomes 100, and the pointer at (150, 250) falls inside.
    const auto shift = [](SceneObject& object, bool under) {
        object.SetLocalPosition(object.LocalPosition() +
                                Vector3(under ? -500.0f : 500.0f, 0.0f, 0.0f));
    };
    struct Case {
        const char* name;
        Change change;
        bool exits;  // an object switched off gets no events, its exit neither
    };
    const Case cases[] = {
        {"anchored position",
         [](RectTransform& t, SceneObject&, bool under) {
             t.SetAnchoredPosition(under ? Vector2(100, 200) : Vector2(600, 200));
         },
         true},
        {"object position",
         [&](RectTransform& t, SceneObject&, bool under) { shift(t.Owner(), under); }, true},
        {"parent moved",
         [&](RectTransform&, SceneObject& holder, bool under) { shift(holder, under); }, true},
        {"size",
         [](RectTransform& t, SceneObject&, bool under) {
             // The place is the same in both directions, so on the way back the size alone
             // changes. At 10 x 10 the target ends at (110, 210), short of the pointer.
             t.SetAnchoredPosition({100, 200});
             t.SetSizeDelta(under ? Vector2(100, 100) : Vector2(10, 10));
         },
         true},
        {"scale about the pivot",
         [](RectTransform& t, SceneObject&, bool under) {
             t.SetAnchoredPosition({100, 200});
             t.SetSizeDelta({10, 10});
             // 10 x 10 at scale 10 covers 100 x 100 and reaches the pointer, with the size itself
             // unchanged.
             t.Owner().SetLocalScale(Vector3(under ? 10.0f : 1.0f));
         },
         true},
        {"switched on",
         [](RectTransform& t, SceneObject&, bool under) {
             t.SetAnchoredPosition({100, 200});
             t.Owner().SetActive(under);
         },
         false},
    };
    MakeEventSystem();
    // Placed once for all cases. The pointer does not move again, so an event can come only from a
    // change to the elements.
    InputSystem::Inject().PointerMove({150, 250});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = Box("holder", {0, 0}, {1080, 1920});
        auto target = Box("target", {600, 200}, {100, 100}, holder->GameObject());
        target->Owner().AddComponent<UiImage>();
        std::vector<std::string> events;
        target->Owner().AddComponent<HoverRecorder>()->events = &events;
        if (!c.exits) {
            // Puts the target in its final place but switched off, so that switching it on is the
            // one change the pointer sees.
            c.change(*target, holder->Owner(), false);
        }
        Step(3);
        ASSERT_TRUE(events.empty()) << events.front();

        c.change(*target, holder->Owner(), true);
        // Three steps but a single enter: it must not repeat while the pointer stays on the
        // target.
        Step(3);
        EXPECT_EQ(events, std::vector<std::string>{"enter target"});
        c.change(*target, holder->Owner(), false);
        Step(3);
        const std::vector<std::string> expected =
            c.exits ? std::vector<std::string>{"enter target", "exit target"}
                    : std::vector<std::string>{"enter target"};
        EXPECT_EQ(events, expected);
        // Destroyed at once, since the recorder points to this pass's `events`, and a target left
        // behind could be hit in the next case.
        engine::DestroyImmediate(holder->GameObject());
    }
}

// Records the drag and pointer events it gets.
class DragRecorder : public Component, public DragHandler, public PointerDownHandler {
    PW_COMPONENT(DragRecorder)
  public:
    // Holds copies of the values as they were during the call, so later pointer moves do not
    // change a recorded entry.
    struct Entry {
        std::string what;
        Vector2 position;
        Vector2 delta;
        Vector2 pressPosition;
    };
    std::vector<Entry> entries;

    void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
    void OnBeginDrag(const PointerEventData& d) override { Note("begin", d); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Note("end", d); }

  private:
    void Note(const char* what, const PointerEventData& d) {
        entries.push_back({what, d.position, d.delta, d.pressPosition});
    }
};

TEST_F(EventSystemTest, DragEventsCarryPositionsAndDeltas) {
    MakeEventSystem();
    auto area = MakeImage("area", {0, 0}, {1000, 1000});
    auto recorder = area->Owner().AddComponent<DragRecorder>();

    auto& input = InputSystem::Inject();
    input.PointerDown({100, 100});
    Step();
    input.PointerMove({104, 100});  // inside the threshold: no drag yet
    Step();
    // Passes the threshold. The delta is counted from the last step, 120 - 104 = 16, not from the
    // press at 100.
    input.PointerMove({120, 100});
    Step();
    Step();  // still: no drag step
    input.PointerMove({120, 130});
    Step();
    input.PointerUp();
    Step();

    const auto& e = recorder->entries;
    // One press, then begin and drag from the same step with the same delta, one more drag for the
    // second move, and the end. Neither the small move nor the still step adds an entry.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].what, "down");
    EXPECT_EQ(e[1].what, "begin");
    EXPECT_EQ(e[1].position, Vector2(120, 100));
    EXPECT_EQ(e[1].delta, Vector2(16, 0));
    EXPECT_EQ(e[1].pressPosition, Vector2(100, 100));
    EXPECT_EQ(e[2].what, "drag");
    EXPECT_EQ(e[2].delta, Vector2(16, 0));
    EXPECT_EQ(e[3].what, "drag");
    EXPECT_EQ(e[3].delta, Vector2(0, 30));
    EXPECT_EQ(e[4].what, "end");
    EXPECT_EQ(e[4].position, Vector2(120, 130));
}

TEST_F(EventSystemTest, DragOfAParentCancelsTheClickOfAButtonInside) {
    MakeEventSystem();
    auto area = MakeImage("area", {0, 0}, {1000, 1000});
    auto recorder = area->Owner().AddComponent<DragRecorder>();
    // The button records clicks but has no drag recorder, so the drag goes to the area around it.
    MakeButton("button", area->GameObject());

    auto& input = InputSystem::Inject();
    input.PointerDown(inside);
    Step();
    input.PointerMove(inside + Vector2(30, 0));
    Step();
    // Back over the button before the release. Press and release are then on the same button, and
    // only the drag in between prevents the click.
    input.PointerMove(inside);
    Step();
    input.PointerUp();
    Step();
    EXPECT_TRUE(clicks.empty());
    ASSERT_FALSE(recorder->entries.empty());
    EXPECT_EQ(recorder->entries.back().what, "end");
}

TEST_F(EventSystemTest, SwitchingOffEndsADrag) {
    auto events = MakeEventSystem();
    auto area = MakeImage("area", {0, 0}, {1000, 1000});
    auto recorder = area->Owner().AddComponent<DragRecorder>();
    auto& input = InputSystem::Inject();
    input.PointerDown({100, 100});
    Step();
    input.PointerMove({150, 100});
    Step();
    // No Step follows: the end must be sent within this call, or the handler would be left in a
    // drag that never finishes.
    events->SetEnabled(false);
    ASSERT_FALSE(recorder->entries.empty());
    EXPECT_EQ(recorder->entries.back().what, "end");
}

}  // namespace
