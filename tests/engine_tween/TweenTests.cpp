/*
 * Steps a tween manager by hand and compares plain local variables with worked-out values,
 * covering easing, delays, loops, tags, callbacks and stale handles. Tweens built through the
 * facade land in the fixture's manager and move when Advance or Update is called. Getters and
 * setters refer to locals of the test, so a tween may be stepped only while those locals live.
 * Many step times are halves and quarters, which add up exactly in float, so a tween ends on the
 * step the test expects.
 */
#include <memory>
#include <optional>

#include "TweenFixture.h"

namespace engine::test {
namespace {

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    Advance(0.5f);
    // Out-quad gives 1 - (1 - 0.5)^2 = 0.75 at half time, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, ReadsStartValueWhenDelayEndsAndCarriesTheRemainder) {
    float value = 0.0f;
    FloatTo(value, 10.0f, 1.0f).SetDelay(0.5f);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 6.0f;   // changed while the tween waits
    Advance(0.5f);  // 0.25 s into the tween
    // The start was read as 6 when the delay ran out, so the value is 6 + (10 - 6) * 0.25 = 7. A
    // start read at creation would give 2.5, and dropping the time left over from the delay would
    // leave 6.
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, NaturalEndSetsExactEndThenRunsUpdateThenComplete) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 3.0f, 1.0f).SetEase(Ease::OutBack);
    tween.OnUpdate([&] { events.push_back("update " + std::to_string(value)); }).OnComplete([&] {
        events.push_back("complete");
        // The handle is already dead when the completion callback runs, so code called from there
        // can't mistake this tween for a running one.
        EXPECT_FALSE(tween.IsActive());
    });
    Advance(0.75f);
    EXPECT_GT(value, 3.0f);  // out-back overshoots and is not clamped
    // Drops the update logged by the step at 0.75 s, so that what follows holds the events of the
    // ending step alone.
    events.clear();
    Advance(0.5f);
    EXPECT_EQ(value, 3.0f);
    // The update callback logs the value it sees. Finding the end value in its text shows that the
    // setter ran before the update, and the update before the completion.
    EXPECT_EQ(events, (std::vector<std::string>{"update " + std::to_string(3.0f), "complete"}));
    Advance(1.0f);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationEndsOnFirstStep) {
    float value = 1.0f;
    int completions = 0;
    FloatTo(value, 5.0f, 0.0f).OnComplete([&] { ++completions; });
    // Creating the tween doesn't touch the value, even with no duration; it takes an update,
    // though one of zero seconds is enough.
    EXPECT_EQ(value, 1.0f);
    manager.Update(0.0f, 0.0f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillLeavesValueAndNeverCompletes) {
    float value = 0.0f;
    int completions = 0;
    Tween tween = FloatTo(value, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Advance(0.5f);
    tween.Kill();
    Advance(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CompleteJumpsToEndAndCompletesEvenDuringDelay) {
    for (const float delay : {0.0f, 5.0f}) {
        float value = 2.0f;
        int updates = 0;
        int completions = 0;
        Tween tween =
            FloatTo(value, 4.0f, 1.0f).SetDelay(delay).OnUpdate([&] { ++updates; }).OnComplete([&] {
                ++completions;
            });
        // With no delay the tween is now a quarter of the way, at 2.5. With a delay of 5 s it is
        // still waiting and hasn't read its start value, yet completing it must work just the
        // same.
        Advance(0.25f);
        tween.Complete();
        EXPECT_EQ(value, 4.0f) << "delay " << delay;
        EXPECT_EQ(completions, 1) << "delay " << delay;
        // A lower bound, because the case without a delay has already had an update from the step
        // above.
        EXPECT_GE(updates, 1) << "delay " << delay;
        // A completed tween ignores a second completion and a kill that asks for completion, so
        // the callback count stays at 1.
        tween.Complete();
        tween.Kill(true);
        Advance(1.0f);
        EXPECT_EQ(completions, 1) << "delay " << delay;
    }
}

TEST_F(TweenTest, KillByIdOrTargetHitsEveryTweenAndSequenceTaggedEitherWay) {
    int self = 0;
    int other = 0;
    float a = 0, b = 0, c = 0;
    int completions = 0;
    FloatTo(a, 1.0f, 1.0f).SetId(&self).OnComplete([&] { ++completions; });
    FloatTo(b, 1.0f, 1.0f).SetId(&other).SetTarget(&self);
    FloatTo(c, 1.0f, 1.0f).SetId(&other);
    Tweens::NewSequence().AppendInterval(1.0f).SetTarget(&self).OnComplete([&] { ++completions; });
    Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);  // untagged

    EXPECT_TRUE(Tweens::IsTweening(&self));
    // A null tag must match nothing, although the last tween above has neither an id nor a target.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    // The id and the target are searched together: the first tween matches by id, the second and
    // the sequence by target, which makes 3. The second goes although its id is another one.
    EXPECT_EQ(Tweens::Kill(&self), 3);
    EXPECT_FALSE(Tweens::IsTweening(&self));
    EXPECT_TRUE(Tweens::IsTweening(&other));
    // The tween tagged with the other id and the untagged one are left.
    EXPECT_EQ(manager.ActiveCount(), 2u);
    Advance(2.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CompleteByIdFinishesEachAndKillWithCompleteDoesTheSame) {
    int self = 0;
    float a = 0, b = 0;
    int completions = 0;
    FloatTo(a, 1.0f, 1.0f).SetId(&self).OnComplete([&] { ++completions; });
    FloatTo(b, 2.0f, 1.0f).SetTarget(&self).OnComplete([&] { ++completions; });
    // No step has run yet, so both tweens are finished before they ever moved. The result is the
    // number of tweens hit.
    EXPECT_EQ(Tweens::Complete(&self), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(completions, 2);

    FloatTo(a, 5.0f, 1.0f).SetId(&self).OnComplete([&] { ++completions; });
    EXPECT_EQ(Tweens::Kill(&self, true), 1);
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensAdvanceUnderTimeScaleZero) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    FloatTo(scaled, 1.0f, 1.0f);
    FloatTo(unscaled, 1.0f, 1.0f).SetUpdate(true);
    // The first argument is scaled time and the second unscaled, so this is a frame of half a
    // second with the game paused.
    manager.Update(0.0f, 0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    manager.Update(0.0f, 0.5f);
    EXPECT_EQ(unscaled, 1.0f);
    // The unscaled tween has ended and gone, while the scaled one still waits for its time to
    // move.
    EXPECT_EQ(manager.ActiveCount(), 1u);
}

TEST_F(TweenTest, VectorAndColorInterpolateComponentWise) {
    Vector3 position(0.0f, 10.0f, -4.0f);
    Tweens::To([&] { return position; }, [&](const Vector3& v) { position = v; },
               Vector3(4.0f, 0.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Color color(1.0f, 0.0f, 0.0f, 0.0f);
    Tweens::To([&] { return color; }, [&](const Color& c) { color = c; },
               Color(0.0f, 1.0f, 0.0f, 1.0f), 1.0f)
        .SetEase(Ease::Linear);
    Vector2 anchored(0.0f, 0.0f);
    Tweens::To([&] { return anchored; }, [&](const Vector2& v) { anchored = v; },
               Vector2(10.0f, -10.0f), 1.0f)
        .SetEase(Ease::InBack);
    // At a quarter of the way y is 10 - 10 * 0.25 = 7.5 and z is -4 + 4 * 0.25 = -3; each
    // component runs between its own start and end.
    Advance(0.25f);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.y, 7.5f);
    EXPECT_FLOAT_EQ(position.z, -3.0f);
    EXPECT_FLOAT_EQ(color.r, 0.75f);
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    EXPECT_FLOAT_EQ(color.a, 0.25f);
    EXPECT_LT(anchored.x, 0.0f);  // in-back first pulls away from the end
    // The end lies at -10 here, so pulling away from it means going above zero.
    EXPECT_GT(anchored.y, 0.0f);
    Advance(1.0f);
    EXPECT_EQ(position, Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(color, Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(anchored, Vector2(10.0f, -10.0f));
}

TEST_F(TweenTest, CurveEaseDrivesProgress) {
    float value = 0.0f;
    FloatTo(value, 10.0f, 2.0f).SetEase(AnimationCurve::Constant(0.5f));
    Advance(0.5f);
    // The curve gives 0.5 at any time, so the value is 10 * 0.5 = 5 although only a quarter of the
    // duration has passed.
    EXPECT_FLOAT_EQ(value, 5.0f);
    Advance(2.0f);
    EXPECT_EQ(value, 10.0f);  // the natural end is exact whatever the curve says
}

// One row of the loop table: after the given time, a tween from 0 to 1 with passes of one second
// must stand at the expected value. A loop count of -1 repeats without end.
struct LoopCase {
    LoopType type;
    int loops;
    float time;
    float expected;
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValueFollowsLoops) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    FloatTo(value, 1.0f, 1.0f).SetLoops(c.loops, c.type);
    // Four equal steps, so the longer cases cross pass borders within a step: 9 s makes steps of
    // 2.25 s, and the first of them already spans two whole passes.
    Advance(c.time, 4);
    EXPECT_NEAR(value, c.expected, 1e-5f);
}

// A yoyo pass runs back every second time: 1.25 s is a quarter into the way back, so 1 - 0.25 =
// 0.75. After its end an even yoyo count rests at 0 and an odd one at 1. Incremental passes build
// on each other: 1.5 s gives 1 + 0.5, and three passes end at 3.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Yoyo, 2, 0.5f, 0.5f},
                                           LoopCase{LoopType::Yoyo, 2, 1.25f, 0.75f},
                                           LoopCase{LoopType::Yoyo, 2, 5.0f, 0.0f},
                                           LoopCase{LoopType::Yoyo, 3, 5.0f, 1.0f},
                                           LoopCase{LoopType::Yoyo, -1, 4.5f, 0.5f},
                                           LoopCase{LoopType::Restart, 3, 2.25f, 0.25f},
                                           LoopCase{LoopType::Restart, 3, 9.0f, 1.0f},
                                           LoopCase{LoopType::Incremental, 3, 1.5f, 1.5f},
                                           LoopCase{LoopType::Incremental, 3, 9.0f, 3.0f}));

TEST_F(TweenTest, LoopsCompleteOnceAtTheEnd) {
    float value = 0.0f;
    int completions = 0;
    FloatTo(value, 1.0f, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Advance(1.5f);
    // The first pass ended at 1 s, but the end of a single pass doesn't count as completion.
    EXPECT_EQ(completions, 0);
    Advance(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopNeverEndsButCompletesAtTheEndOfItsPass) {
    float value = 0.0f;
    int completions = 0;
    Tween tween =
        FloatTo(value, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    Advance(100.0f, 100);
    EXPECT_TRUE(tween.IsActive());
    // The time is now 101.5 s. Passes 0, 2, 4 and so on run forward, so pass 101 runs backward and
    // its end, where completing stops the tween, is 0.
    Advance(1.5f);  // in a backward pass
    tween.Complete();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ExpiredLinkKillsSilently) {
    auto life = std::make_shared<int>(0);
    float value = 0.0f;
    int calls = 0;
    Tween tween =
        FloatTo(value, 1.0f, 1.0f).SetLink(life).OnUpdate([&] { ++calls; }).OnComplete([&] {
            ++calls;
        });
    Advance(0.5f);
    EXPECT_EQ(calls, 1);
    life.reset();
    // The handle sees the expired link at once, before a step of the manager has had a chance to
    // remove the tween.
    EXPECT_FALSE(tween.IsActive());
    tween.Complete();  // must not reach the destroyed owner either
    Advance(1.0f);
    EXPECT_EQ(calls, 1);
    // The setter wasn't called after the link expired, neither by the explicit completion nor by
    // the later step.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillOthersAndThemselves) {
    float first = 0.0f, second = 0.0f, third = 0.0f;
    int completions = 0;
    Tween firstTween = FloatTo(first, 1.0f, 1.0f);
    Tween secondTween = FloatTo(second, 1.0f, 1.0f).OnComplete([&] { ++completions; });
    Tween thirdTween = FloatTo(third, 1.0f, 1.0f);
    // The callbacks are attached after this step, so they first run in the next one, with the
    // three tweens at 0.25.
    Advance(0.25f);  // all of them running
    firstTween.OnUpdate([&] {
        secondTween.Kill();  // later in the same update: must not step
        firstTween.Kill();   // itself, from its own callback
    });
    thirdTween.OnUpdate([&] { thirdTween.Complete(); }).OnComplete([&] {
        ++completions;
        thirdTween.Complete();  // already ending: nothing more
        Tweens::KillAll();
    });
    Advance(0.25f);
    // The first tween set its value before its callback killed it, so it keeps 0.5. The second was
    // killed before its turn came and stays at 0.25.
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_FLOAT_EQ(second, 0.25f);
    EXPECT_EQ(third, 1.0f);
    // This is the third tween's completion: the second was killed, and completing again from
    // inside the callback adds nothing.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, KilledByItsLastUpdateNeverCompletes) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 1.0f, 0.5f).OnComplete([&] { events.push_back("tween"); });
    // The killing update is also the ending one, since step and duration are both 0.5 s. The value
    // is set by then, but the completion must be checked for again after the callback returns.
    tween.OnUpdate([&] { tween.Kill(); });
    Sequence sequence = Tweens::NewSequence().AppendInterval(0.5f).OnComplete(
        [&] { events.push_back("sequence"); });
    sequence.OnUpdate([&] { sequence.Kill(); });
    Advance(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, TweensMadeInCallbacksStepFromTheNextUpdate) {
    float value = 0.0f;
    float chained = 0.0f;
    FloatTo(value, 1.0f, 0.5f).OnComplete([&] {
        FloatTo(chained, 1.0f, 1.0f).OnComplete([&] { events.push_back("chained"); });
        // A callback may replace itself and create many tweens (storage grows meanwhile).
        for (int i = 0; i < 600; ++i) {
            Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.25f);
        }
    });
    Advance(0.5f);
    // The new tween gets no share of the update that created it, or it would have moved by now.
    EXPECT_EQ(chained, 0.0f);
    // That is the 600 fillers and the chained tween; the one that created them has ended.
    EXPECT_EQ(manager.ActiveCount(), 601u);
    Advance(0.25f);
    EXPECT_FLOAT_EQ(chained, 0.25f);
    EXPECT_EQ(manager.ActiveCount(), 1u);
    Advance(1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"chained"});
}

TEST_F(TweenTest, CallbackMayReplaceItselfWhileRunning) {
    float value = 0.0f;
    int first = 0, second = 0;
    Tween tween = FloatTo(value, 1.0f, 1.0f);
    tween.OnUpdate([&] {
        ++first;
        // Swaps the callback while it is running. The counts below show that the new one isn't
        // called in the same update but takes over from the next.
        tween.OnUpdate([&] { ++second; });
    });
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, HandlesAreHarmlessAfterTheEndAndAfterTheManager) {
    float value = 0.0f;
    Tween ended = FloatTo(value, 1.0f, 0.0f);
    Advance(0.0f);
    Tween reused = FloatTo(value, 2.0f, 1.0f);  // may take the ended tween's place
    // Calls through a dead handle must not reach a newer tween that took over its storage. If this
    // completion callback landed there, it would fail the test.
    ended.SetDelay(3.0f).SetLoops(5).OnComplete([] { FAIL(); });
    ended.Kill();
    EXPECT_TRUE(reused.IsActive());
    EXPECT_FALSE(ended.IsActive());
    EXPECT_FALSE(ended == reused);
    EXPECT_TRUE(Tween(reused) == reused);
    EXPECT_EQ(ended.Duration(), 0.0f);

    // The optional lets this manager be destroyed while a handle to one of its tweens is still
    // around.
    std::optional<TweenManager> other;
    other.emplace();
    TweenManager::SetCurrent(&*other);
    Tween orphan = FloatTo(value, 1.0f, 1.0f);
    other.reset();
    EXPECT_FALSE(orphan.IsActive());
    // With its manager gone the handle must ignore the whole chain of calls instead of following
    // it into destroyed memory.
    orphan.SetEase(Ease::InQuad).Complete();
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, MissingGetterOrSetterIsRefused) {
    float value = 0.0f;
    // The value type is spelled out because it can't be deduced from a null getter or setter.
    Tween noGetter = Tweens::To<float>(
        nullptr, [&](float v) { value = v; }, 1.0f, 1.0f);
    Tween noSetter = Tweens::To<float>([&] { return value; }, nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(noGetter.IsActive());
    EXPECT_FALSE(noSetter.IsActive());
    // Each refusal logs one warning, which the fixture's log sink collects.
    EXPECT_EQ(warnings.size(), 2u);
    Advance(1.0f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, DurationAndElapsed) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 1.0f, 2.0f).SetDelay(1.0f).SetLoops(3);
    // Three loops of 2 s make 6 s; the delay of 1 s isn't counted.
    EXPECT_FLOAT_EQ(tween.Duration(), 6.0f);
    Advance(0.5f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    Advance(1.0f);
    EXPECT_TRUE(tween.IsPlaying());
    // 1.5 s have passed in total, less the delay of 1 s. Elapsed time starts when the delay ends.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
}

TEST(IdentityTest, EveryInstanceAndEveryCopyHasItsOwnId) {
    Identity a;
    Identity b;
    Identity copy(a);
    Identity assigned;
    const TweenId before = assigned.Id();
    assigned = a;
    EXPECT_NE(a.Id(), nullptr);
    EXPECT_NE(a.Id(), b.Id());
    // Copying makes a new id, and assigning keeps the old one, so two objects never share an id by
    // being copied.
    EXPECT_NE(copy.Id(), a.Id());
    EXPECT_EQ(assigned.Id(), before);
}

}  // namespace
}  // namespace engine::test
