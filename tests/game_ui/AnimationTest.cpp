/*
 * Tests the UI animations for move, fade, scale and colour, the looping button scale and the
 * drop-down list, on elements made by the UiTest fixture. A test sets the fields, starts an
 * animation and moves time on with Run(seconds) or Step(frames), then compares the element with
 * its hidden or authored state. Components that read their fields at creation are added to an
 * inactive object, which is switched on once the fields are set. Show and hide have separate
 * timing records, and the checks are placed just before or after the moments those records give.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiText.h"
#include "game/presentation/animation/ColorAnimation.h"
#include "game/presentation/animation/DropDownAnimation.h"
#include "game/presentation/animation/FadeAnimation.h"
#include "game/presentation/animation/LocalMoveAnimation.h"
#include "game/presentation/animation/LoopScaleButtonAnimation.h"
#include "game/presentation/animation/ScaleAnimation.h"

namespace game::test {
namespace {

using engine::Vector2;
using engine::Vector3;

class AnimationTest : public UiTest {};

TEST_F(AnimationTest, TimesFollowTheUseFlagsAndTheRecordHideUses) {
    auto rect = Element("panel");
    auto move = rect->Owner().AddComponent<LocalMoveAnimation>();
    // Timing takes the duration first and the delay second. The reported time is their sum, so 0.3
    // and 0.1 give 0.4.
    move->showUiAnimationInfo = Timing(0.3f, 0.1f);
    move->hideUiAnimationInfo = Timing(0.5f, 0.2f);
    EXPECT_FLOAT_EQ(move->ShowTime(), 0.4f);
    EXPECT_FLOAT_EQ(move->HideTime(), 0.7f);

    // Hide now reads the show record, so its time falls from 0.7 to 0.4 though its own record is
    // unchanged.
    move->useAsShow = true;
    EXPECT_FLOAT_EQ(move->HideTime(), 0.4f);
    EXPECT_FLOAT_EQ(move->HideUiAnimationInfo().duration, 0.3f);

    // An unused direction counts as zero time, whatever its record says.
    move->useShow = false;
    move->useHide = false;
    EXPECT_EQ(move->ShowTime(), 0.0f);
    EXPECT_EQ(move->HideTime(), 0.0f);
}

TEST_F(AnimationTest, LocalMoveSlidesBetweenAuthoredAndOffsetPositions) {
    auto rect = Element("panel", {100, 200});
    rect->Owner().SetActive(false);
    auto move = rect->Owner().AddComponent<LocalMoveAnimation>();
    move->offset = {0, -300};
    move->setInBegin = true;
    move->showUiAnimationInfo = Timing(0.5f);
    move->hideUiAnimationInfo = Timing(0.25f);
    rect->Owner().SetActive(true);  // created now
    // With setInBegin the panel moves to authored plus offset at creation: y is 200 - 300 = -100.
    // EndPosition() keeps the authored place, which Show returns to.
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, -100));
    EXPECT_EQ(move->EndPosition(), Vector3(100, 200, 0));

    move->Show();
    Run(0.25f);
    const float halfway = rect->AnchoredPosition().y;
    EXPECT_GT(halfway, -100.0f);
    EXPECT_LT(halfway, 200.0f);
    Run(0.3f);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, 200));

    // The hide takes its own record and uses the scaled clock.
    engine.Clock().timeScale = 0.5f;
    move->Hide(false);
    // At half speed the hide of 0.25 s needs 0.5 s of running time. After 0.3 s only 0.15 s of it
    // has passed, so the panel is still on its way; after 0.55 s it has arrived.
    Run(0.3f);
    EXPECT_GT(rect->AnchoredPosition().y, -100.0f);
    Run(0.25f);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, -100));
}

// Hide(true) leaves every animated property at its hidden value in the same frame, also while
// a show is still running.
TEST_F(AnimationTest, ImmediateHideReachesHiddenValuesAtOnce) {
    auto rect = Element("panel", {100, 200});
    rect->Owner().SetActive(false);
    auto image = rect->Owner().AddComponent<engine::UiImage>();
    image->color = {0.2f, 0.4f, 0.6f, 0.8f};
    auto move = rect->Owner().AddComponent<LocalMoveAnimation>();
    move->offset = {50, 0};
    auto fade = rect->Owner().AddComponent<FadeAnimation>();
    fade->beginAlpha = 0.1f;
    auto scale = rect->Owner().AddComponent<ScaleAnimation>();
    scale->beginScale = 0.25f;
    auto color = rect->Owner().AddComponent<ColorAnimation>();
    // With isEndColor set, a hide goes back to StartColor(). Without it, color is itself the
    // hidden colour, as a later test shows.
    color->isEndColor = true;
    color->color = {1, 0, 0, 1};
    rect->Owner().SetActive(true);
    // Plain pointers to the common base, valid because the element outlives the list.
    std::vector<BaseAnimation*> all{move.Get(), fade.Get(), scale.Get(), color.Get()};
    for (BaseAnimation* a : all) {
        a->showUiAnimationInfo = Timing(1.0f);
        // The hide has a delay as well as a duration, so Hide(true) must skip both to arrive in
        // the same frame.
        a->hideUiAnimationInfo = Timing(1.0f, 0.5f);
    }
    for (BaseAnimation* a : all) {
        a->Show();
    }
    Step(3);
    for (BaseAnimation* a : all) {
        a->Hide(true);
    }
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(150, 200));
    EXPECT_FLOAT_EQ(rect->Owner().LocalScale().x, 0.25f);
    // The colour animation hides to the authored colour, whose alpha the fade then set.
    EXPECT_EQ(image->color, color->StartColor());
    EXPECT_FALSE(engine::Tweens::IsTweening(move.Get()));
    // A tween left over from the show, or a hide still waiting for its delay, would move the panel
    // during these frames.
    Step(120);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(150, 200));
}

TEST_F(AnimationTest, FadeShowRestoresEachAuthoredAlpha) {
    auto rect = Element("label");
    auto image = rect->Owner().AddComponent<engine::UiImage>();
    // An alpha other than 1 tells restoring the authored value apart from simply fading to opaque.
    // The fade already lists the image right after it is added, so the image has to be there
    // first.
    image->color.a = 0.6f;
    auto fade = rect->Owner().AddComponent<FadeAnimation>();
    fade->setInBegin = true;
    fade->showUiAnimationInfo = Timing(0.2f);
    fade->hideUiAnimationInfo = Timing(0.2f);
    ASSERT_EQ(fade->AlphaByGraphics().size(), 1u);

    fade->Hide(false);
    Run(0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_TRUE(image->Enabled());  // hiding never disables

    fade->Show();
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);  // setInBegin starts from beginAlpha
    Run(0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.6f);
}

TEST_F(AnimationTest, FadePlayFollowsItsCurveAndMayDisable) {
    auto rect = Element("flash");
    auto image = rect->Owner().AddComponent<engine::UiImage>();
    image->color = {0.3f, 0.5f, 0.7f, 1.0f};
    auto fade = rect->Owner().AddComponent<FadeAnimation>();
    fade->oneCurveAnimationInfo.duration = 0.5f;
    // A constant curve makes alpha known at every moment of the play. Only alpha follows it; red
    // must keep its 0.3.
    fade->oneCurveAnimationInfo.curve = engine::AnimationCurve::Constant(0.4f);
    fade->isDisableOnEnd = true;
    // Play has to switch the object on again by itself.
    rect->Owner().SetActive(false);

    fade->Play();
    EXPECT_TRUE(rect->Owner().ActiveSelf());
    Step(2);
    EXPECT_FLOAT_EQ(image->color.a, 0.4f);
    EXPECT_FLOAT_EQ(image->color.r, 0.3f);
    Run(0.5f);
    // isDisableOnEnd turns off the graphic, not the object it belongs to.
    EXPECT_FALSE(image->Enabled());

    // Show without setInBegin leaves the disabled graphic off; with it, turns it on again.
    fade->showUiAnimationInfo = Timing(0.1f);
    fade->Show();
    Run(0.2f);
    EXPECT_FALSE(image->Enabled());
    fade->setInBegin = true;
    fade->Show();
    EXPECT_TRUE(image->Enabled());
}

TEST_F(AnimationTest, FadeWithoutGraphicsDoesNothing) {
    auto rect = Element("empty");
    auto fade = rect->Owner().AddComponent<FadeAnimation>();
    // With no graphic to fade, each entry point must return without failing, and so must the
    // frames that follow.
    fade->Show();
    fade->Hide(true);
    fade->Play();
    Step(20);
    EXPECT_TRUE(fade->AlphaByGraphics().empty());
}

TEST_F(AnimationTest, ColorAnimationStartsHiddenAndShowBringsBackTheAuthoredColour) {
    auto rect = Element("text");
    rect->Owner().SetActive(false);
    auto text = rect->Owner().AddComponent<engine::UiText>();
    text->color = {0.1f, 0.2f, 0.3f, 1.0f};
    auto color = rect->Owner().AddComponent<ColorAnimation>();
    color->color = {1, 1, 1, 0};
    color->showUiAnimationInfo = Timing(0.2f);
    rect->Owner().SetActive(true);  // created now, with its fields set
    // Creation alone puts on the hidden colour, after the authored one has been kept for Show.
    EXPECT_EQ(text->color, engine::Color(1, 1, 1, 0));
    color->Show();
    Run(0.25f);
    EXPECT_EQ(text->color, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(AnimationTest, ShowAndHideIgnoreTheTimeScaleWhereTheyShould) {
    auto rect = Element("box");
    auto scale = rect->Owner().AddComponent<ScaleAnimation>();
    scale->showUiAnimationInfo = Timing(0.2f);
    // With the scaled clock stopped, a tween that used it would never move. setInBegin makes the
    // show start from beginScale, so reaching 1 proves that it ran.
    engine.Clock().timeScale = 0.0f;
    scale->setInBegin = true;
    scale->Show();
    Run(0.25f);
    EXPECT_FLOAT_EQ(rect->Owner().LocalScale().x, 1.0f);  // unscaled time
}

TEST_F(AnimationTest, DestroyingAnElementMidTweenStopsItsTweens) {
    auto rect = Element("panel");
    auto image = rect->Owner().AddComponent<engine::UiImage>();
    auto move = rect->Owner().AddComponent<LocalMoveAnimation>();
    auto fade = rect->Owner().AddComponent<FadeAnimation>();
    move->offset = {0, 100};
    move->Hide(false);
    fade->Hide(false);
    Step(2);
    // Destroy takes effect later in the frame, so the frames after it must run without a tween
    // touching the dead element. The count of 0 covers the tweens of both components.
    engine::Destroy(rect->GameObject());
    Step(30);
    EXPECT_FALSE(rect);
    EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 0u);
    (void)image;
}

class LoopTest : public UiTest {
  protected:
    // Builds the button inactive, so the loop and the optional ScaleAnimation are both present
    // when they are created. Without withScale the scale handle stays empty and the loop starts by
    // itself; with it, the loop waits for a show.
    engine::Handle<engine::SceneObject> MakeButtonObject(bool withScale) {
        auto rect = Element("button");
        auto object = rect->GameObject();
        object->SetActive(false);
        loop = object->AddComponent<LoopScaleButtonAnimation>();
        loop->animationInfo = Timing(0.5f);
        if (withScale) {
            scale = object->AddComponent<ScaleAnimation>();
            scale->showUiAnimationInfo = Timing(0.2f);
            scale->hideUiAnimationInfo = Timing(0.2f);
        }
        object->SetActive(true);
        return object;
    }
    engine::Handle<LoopScaleButtonAnimation> loop;
    engine::Handle<ScaleAnimation> scale;
};

TEST_F(LoopTest, DefaultLoopPausesGrowsAndShrinksForEver) {
    auto object = MakeButtonObject(false);
    // One round is a pause of 0.3 s, 0.5 s of growth to 1.2 and 0.5 s of shrinking, 1.3 s in all.
    // The pause comes back in each round, so the second peak is at 1.3 + 0.3 + 0.5 = 2.1 s.
    Run(0.29f);
    EXPECT_FLOAT_EQ(object->LocalScale().x, 1.0f);  // the pause
    Run(0.51f);                                     // 0.8 s: grown
    EXPECT_NEAR(object->LocalScale().x, 1.2f, 0.01f);
    Run(0.5f);  // 1.3 s: shrunk
    EXPECT_NEAR(object->LocalScale().x, 1.0f, 0.01f);
    Run(0.8f);  // 2.1 s: grown again
    EXPECT_NEAR(object->LocalScale().x, 1.2f, 0.01f);
    loop->StopAnimation();
    // Stopping holds the scale where it is and doesn't return it to 1.
    const float held = object->LocalScale().x;
    Run(1.0f);
    EXPECT_FLOAT_EQ(object->LocalScale().x, held);
}

TEST_F(LoopTest, ScaleAnimationRunsTheLoopOnlyWhileShown) {
    auto object = MakeButtonObject(true);
    // A running loop would be between 1.2 and 1 at this moment, so exactly 1 shows that it is not
    // running.
    Run(1.0f);
    EXPECT_FLOAT_EQ(object->LocalScale().x, 1.0f);  // stopped at creation
    EXPECT_FALSE(engine::Tweens::IsTweening(loop.Get()));

    scale->setInBegin = true;
    scale->Show();
    // The show and the loop write the same scale, so the loop may start only when the show has
    // ended.
    EXPECT_FALSE(engine::Tweens::IsTweening(loop.Get()));
    Run(0.25f);
    EXPECT_TRUE(engine::Tweens::IsTweening(loop.Get()));  // started when the show ended

    // By now the loop is past its pause and growing. The hide must stop it first, or both would
    // set the scale in the same frame.
    Run(0.5f);
    scale->Hide(false);
    EXPECT_FALSE(engine::Tweens::IsTweening(loop.Get()));  // stopped before the shrink
    Run(0.25f);
    EXPECT_FLOAT_EQ(object->LocalScale().x, 0.0f);
}

// Three elements wait at (300, 300), which is neither the start nor a landing place, so every jump
// shows. Element i lands at the start's y plus (i + 1) x yOffset: 700, 600 and 500 from 800.
class DropDownTest : public UiTest {
  protected:
    DropDownTest() {
        start = Element("settings", {100, 800});
        drop = start->Owner().AddComponent<DropDownAnimation>();
        drop->startPosition = start;
        drop->animationInfo = Timing(0.5f);
        drop->yOffset = -100.0f;
        drop->animationDelay = 0.25f;
        for (int i = 0; i < 3; ++i) {
            elements.push_back(Element("item" + std::to_string(i), {300, 300}));
        }
    }
    std::vector<float> Ys() const {
        std::vector<float> ys;
        for (const auto& e : elements) {
            ys.push_back(e->AnchoredPosition().y);
        }
        return ys;
    }
    engine::Handle<engine::RectTransform> start;
    engine::Handle<DropDownAnimation> drop;
    std::vector<engine::Handle<engine::RectTransform>> elements;
};

TEST_F(DropDownTest, ShowDropsOneAfterTheOtherThenHideLiftsInReverse) {
    bool done = false;
    drop->ShowAnimation(elements, [&] { done = true; });
    // Everything jumps to the start at once.
    for (const auto& e : elements) {
        EXPECT_EQ(e->AnchoredPosition(), Vector2(100, 800));
    }
    // Element 0 moves over 0..0.5 s, element 1 over 0.75..1.25, element 2 over 1.5..2.0.
    Run(0.6f);
    EXPECT_EQ(Ys(), (std::vector<float>{700, 800, 800}));
    Run(0.7f);  // 1.3 s
    EXPECT_EQ(Ys(), (std::vector<float>{700, 600, 800}));
    // The callback belongs to the whole series, so two landed elements are not enough. It is due
    // when the last one lands, at 3 x 0.5 + 2 x 0.25 = 2.0 s.
    EXPECT_FALSE(done);
    Run(0.8f);  // 2.1 s
    EXPECT_EQ(Ys(), (std::vector<float>{700, 600, 500}));
    EXPECT_TRUE(done);

    // Element 2 after a pause, then 1 after a further pause, then 0 with none:
    // 2 over 0.25..0.75, 1 over 1.0..1.5, 0 over 1.5..2.0.
    drop->HideAnimation();
    Run(0.2f);
    EXPECT_EQ(Ys(), (std::vector<float>{700, 600, 500}));
    Run(0.6f);  // 0.8 s
    EXPECT_EQ(Ys(), (std::vector<float>{700, 600, 800}));
    Run(0.75f);  // 1.55 s
    EXPECT_EQ(Ys()[1], 800.0f);
    // Element 0 started at 1.5 s, straight after element 1 arrived, and is 0.05 s into its lift.
    EXPECT_LT(Ys()[0], 800.0f);
    Run(0.5f);
    EXPECT_EQ(Ys(), (std::vector<float>{800, 800, 800}));
}

TEST_F(DropDownTest, HideBeforeShowOnlyKillsAndOneElementMovesAtOnce) {
    drop->HideAnimation();
    // Nothing has been shown yet, so there is no list to lift and the elements must stay where
    // they were made.
    EXPECT_FALSE(drop->LastAnimatedObjects().has_value());
    Step(5);
    EXPECT_EQ(Ys(), (std::vector<float>{300, 300, 300}));

    std::vector<engine::Handle<engine::RectTransform>> one{elements[0]};
    drop->ShowAnimation(one);
    Run(0.55f);
    drop->HideAnimation();
    Step(2);
    // With a pause of 0.25 s in front, the element would still be at exactly 700 after two frames.
    EXPECT_GT(Ys()[0], 700.0f);  // no pause in front of element 0
}

TEST_F(DropDownTest, ShowDuringHideStartsAgainFromTheStart) {
    drop->ShowAnimation(elements);
    Run(2.1f);
    drop->HideAnimation();
    // Element 2 lifts from 0.25 to 0.75 s, so the new show comes in the middle of its move.
    Run(0.5f);
    bool done = false;
    drop->ShowAnimation(elements, [&] { done = true; });
    EXPECT_EQ(Ys(), (std::vector<float>{800, 800, 800}));
    // The full 2.0 s is needed again. A lift left over from the hide would pull elements back
    // towards 800 and spoil the final places.
    Run(2.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(Ys(), (std::vector<float>{700, 600, 500}));
}

}  // namespace
}  // namespace game::test
