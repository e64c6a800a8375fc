/*
 * Checks how a sequence plays tweens, pauses and callbacks on one timeline. Each test builds a
 * sequence through the Tweens facade, steps the fixture's manager by chosen times, and compares
 * the tweened values and the order of the strings in `events`. Between them the tests cover
 * killing and completing, loops, ids, links and unscaled time, and the changes a sequence refuses,
 * which are seen as entries in `warnings`.
 */
#include <memory>

#include "TweenFixture.h"

namespace engine::test {
namespace {

class SequenceTest : public TweenTest {
  protected:
    // interval 0.5 | pause 0.25 (the tween's delay) | tween 1 s | callback "called"
    Sequence MakeTimeline() {
        // The delay counts towards the sequence's length: 0.5 + 0.25 + 1 = 1.75 s, with the tween
        // itself running from 0.75 to 1.75.
        Tween move = FloatTo(value, 1.0f, 1.0f).SetDelay(0.25f).OnComplete([this] {
            events.push_back("tween done");
        });
        return Tweens::NewSequence()
            .AppendInterval(0.5f)
            .Append(move)
            .AppendCallback([this] { events.push_back("called"); })
            .OnComplete([this] { events.push_back("complete"); });
    }

    // The tween's getter and setter refer to this field, so a test can change it between steps and
    // the tween will see that.
    float value = 0.0f;
};

TEST_F(SequenceTest, IntervalsDelaysAsPausesAndCallbacksInOrder) {
    Sequence sequence = MakeTimeline();
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.75f);
    EXPECT_EQ(manager.ActiveCount(), 1u);  // the tween is now the sequence's
    // At 0.625 s the timeline is still in the tween's delay, which ends at 0.75, so nothing has
    // been set.
    Advance(0.625f);
    EXPECT_EQ(value, 0.0f);
    value = 0.5f;  // the tween reads its start value when it is reached
    // Now at 1.25 s, halfway through the tween: from 0.5 towards 1 gives 0.75.
    Advance(0.625f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_TRUE(events.empty());
    Advance(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"tween done", "called", "complete"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillRunsNoCallbacksAndCompleteRunsTheRest) {
    Sequence killed = MakeTimeline();
    // A quarter of the tween has played by now. Kill leaves the value there instead of taking it
    // to the end.
    Advance(1.0f);
    killed.Kill();
    Advance(2.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_LT(value, 1.0f);

    value = 0.0f;
    Sequence completed = MakeTimeline();
    Advance(0.25f);
    // Called while still in the opening interval, so the whole tween and each callback lie ahead;
    // they run in timeline order within this call.
    completed.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"tween done", "called", "complete"}));
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, JoinAndInsertPlayAlongside) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tweens::NewSequence()
        .Append(FloatTo(a, 1.0f, 1.0f))
        .Join(FloatTo(b, 1.0f, 2.0f).SetDelay(0.5f))
        .Insert(1.0f, FloatTo(c, 1.0f, 1.0f));
    Advance(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    // At 1.5 s `a` is done. `b` started at 0, waited 0.5 and is 1 s into its 2; `c` started at 1
    // and is halfway.
    Advance(1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(SequenceTest, TaggedDelayCallbackIsDroppedWhenItsOwnerKillsItsTweens) {
    int window = 0;
    Tweens::NewSequence().SetId(&window).AppendInterval(0.4f).AppendCallback(
        [&] { events.push_back("shown"); });
    Advance(0.25f);
    // The id is just the address of `window`. The result counts what was killed, here the one
    // sequence, at 0.25 s and so before the callback at 0.4.
    EXPECT_EQ(Tweens::Kill(&window), 1);
    Advance(1.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, CallbackThatKillsItsOwnSequenceStopsIt) {
    int owner = 0;
    Tweens::NewSequence()
        .SetId(&owner)
        .AppendCallback([&] {
            events.push_back("first");
            Tweens::Kill(&owner);
        })
        .AppendCallback([&] { events.push_back("second"); })
        .OnComplete([&] { events.push_back("complete"); });
    // A step of no time is enough to reach callbacks placed at 0. The kill comes from inside that
    // step, and must stop both the next callback and the completion.
    Advance(0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, UnscaledSequenceRunsUnderTimeScaleZero) {
    Tweens::NewSequence().SetUpdate(true).AppendInterval(0.5f).AppendCallback(
        [&] { events.push_back("played"); });
    // The first argument is scaled time, the second unscaled. SetUpdate(true) makes the sequence
    // follow the second, so two steps reach 0.5 s.
    manager.Update(0.0f, 0.25f);
    EXPECT_TRUE(events.empty());
    manager.Update(0.0f, 0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"played"});
}

TEST_F(SequenceTest, OwnDelayAndExpiredLink) {
    auto life = std::make_shared<int>(0);
    // The link expires at 0.5 s, during the delay, so this callback is dropped. The unlinked
    // sequence below has the same delay and shows that the time was reached.
    Tweens::NewSequence().SetDelay(1.0f).SetLink(life).AppendCallback(
        [&] { events.push_back("late"); });
    Tweens::NewSequence().SetDelay(1.0f).AppendCallback([&] { events.push_back("on time"); });
    Advance(0.5f);
    life.reset();
    Advance(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"on time"});
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsReplayTweensAndCallbacks) {
    float v = 0.0f;
    int passes = 0;
    int completions = 0;
    Tweens::NewSequence()
        .Append(FloatTo(v, 1.0f, 1.0f))
        .AppendCallback([&] { ++passes; })
        .SetLoops(3)
        .OnComplete([&] { ++completions; });
    // 1.5 s is one full pass and half of the second.
    Advance(1.5f, 2);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(passes, 1);
    // Reaches 3 s, the end of the third pass. The callback ran once per pass, OnComplete once for
    // the whole sequence.
    Advance(1.5f, 2);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoLoopPlaysBackAndEndsAtTheStart) {
    float v = 0.0f;
    Sequence sequence =
        Tweens::NewSequence().Append(FloatTo(v, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // The second pass runs backwards: 0.25 s into it the value is 1 - 0.25 = 0.75. With two passes
    // the end is the starting value, which Complete must respect.
    Advance(1.25f, 5);
    EXPECT_FLOAT_EQ(v, 0.75f);
    sequence.Complete();
    EXPECT_EQ(v, 0.0f);
}

TEST_F(SequenceTest, TimelineIsFixedOnceItPlays) {
    float v = 0.0f;
    Sequence sequence = Tweens::NewSequence().AppendInterval(1.0f);
    Advance(0.25f);
    Tween late = FloatTo(v, 1.0f, 1.0f);
    sequence.Append(late).AppendInterval(5.0f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.0f);
    // One warning for the refused tween and one for the refused interval.
    EXPECT_EQ(warnings.size(), 2u);
    Advance(0.25f);
    EXPECT_GT(v, 0.0f);  // the rejected tween plays on its own
}

TEST_F(SequenceTest, TweensInsideAreDrivenOnlyBySequence) {
    float v = 0.0f;
    int id = 0;
    Tween inner = FloatTo(v, 1.0f, 1.0f).SetId(&id);
    Sequence sequence = Tweens::NewSequence().Append(inner);
    // Once placed in a sequence, the tween is no longer found by its own id.
    EXPECT_FALSE(Tweens::IsTweening(&id));
    inner.Kill();  // ignored: it belongs to the sequence
    EXPECT_EQ(warnings.size(), 1u);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(inner.IsPlaying());
    Tweens::NewSequence().Append(inner);  // already placed: ignored
    EXPECT_EQ(warnings.size(), 2u);
    sequence.Kill();
    EXPECT_FALSE(inner.IsActive());
}

// A linked tween's getter and setter may hold its object's address, so once the link has
// expired nothing of the sequence may reach them: not the next pass of a restart loop (which
// puts the tweens back to their start), not a yoyo pass back, not a completion.
TEST_F(SequenceTest, ATweenWhoseLinkExpiredIsNeverSetAgain) {
    struct Case {
        const char* name;
        LoopType loops;
        float expireAt;  // seconds into the sequence
        bool complete;   // completed after the expiry instead of stepped
    };
    // A pass lasts 1 s, with the linked tween in its first half. At 0.75 it has finished and the
    // next pass would reset it; at 1.25 the way back is still in the other tween and would reach
    // it at 1.5.
    const Case cases[] = {
        {"restart, next pass", LoopType::Restart, 0.75f, false},
        {"yoyo, the pass back", LoopType::Yoyo, 1.25f, false},
        {"restart, completed", LoopType::Restart, 0.75f, true},
        {"yoyo, completed", LoopType::Yoyo, 1.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto life = std::make_shared<int>(0);
        bool alive = true;
        int lateCalls = 0;
        float v = 0.0f;
        Tween tween = Tweens::To(
                          [&] {
                              lateCalls += alive ? 0 : 1;
                              return v;
                          },
                          [&](const float& x) {
                              lateCalls += alive ? 0 : 1;
                              v = x;
                          },
                          1.0f, 0.5f)
                          .SetLink(life);
        // Two tweens one after the other, so that a pass back and a restart snap reach the
        // linked one after another tween has been played.
        float other = 0.0f;
        Sequence sequence = Tweens::NewSequence()
                                .Append(tween)
                                .Append(FloatTo(other, 1.0f, 0.5f))
                                .SetLoops(4, c.loops);
        Advance(c.expireAt, 3);
        // Cleared before the link, so that a getter or setter call made from the reset onwards is
        // counted.
        alive = false;
        life.reset();
        if (c.complete) {
            sequence.Complete();
        } else {
            Advance(2.0f, 8);
        }
        EXPECT_EQ(lateCalls, 0);
        EXPECT_FALSE(tween.IsActive());
        // The stepped cases stop at 2.75 or 3.25 s of 4, so the sequence is still running, and its
        // tweens refer to locals of this loop pass.
        sequence.Kill();
    }
}

}  // namespace
}  // namespace engine::test
