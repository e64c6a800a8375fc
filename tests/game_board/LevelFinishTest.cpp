/*
 * Checks what follows a win: parts still travelling arrive, the parts assemble at their authored
 * positions, then the whole object replaces them, rises, tilts and spins. Boards are won by a drag
 * or built solved, and time is advanced with Step and Run while tween ids, positions and handles
 * are read. Listeners on Level::OnFinishAnimation are attached before the swap can happen, since
 * the event is raised once. The remaining cases destroy a level while it assembles, or hide it
 * before it is won.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Event.h"

namespace game::test {
namespace {

class LevelFinishTest : public BoardTest {
  protected:
    // Adds 360 before taking the remainder so that a turn past the wrap stays positive: from 350
    // to 2 degrees gives fmod(12, 360) = 12, not -348.
    static float YStep(float from, float to) { return std::fmod(to - from + 360.0f, 360.0f); }

    // A solved 2 x 2 chunk whose level wins as it opens, with the given spin timing.
    engine::Handle<Level> WonAtOnce(const BuiltChunk& built, float fastDuration) {
        // Timings and win pose are set before Initialize, because a solved board wins inside that
        // call.
        auto level = MakeLevel();
        level->fastRotateAnimationInfo.duration = fastDuration;
        built.chunk->chunkInfo.yOffset = 0.5f;
        built.chunk->chunkInfo.winYOffsetAnimationInfo.duration = 0.2f;
        built.chunk->chunkInfo.winRotation = {20.0f, 0.0f, 0.0f};
        built.chunk->chunkInfo.winRotationAnimationInfo.duration = 0.5f;
        LevelInfo info;
        info.chunks = std::make_shared<ChunkList>(ChunkList{built.chunk});
        level->Initialize(info);
        return level;
    }
};

TEST_F(LevelFinishTest, AssemblingWaitsForTheLastTravel) {
    // Column [B, C, A] from the bottom; A dragged onto slot 0 solves it.
    const BuiltChunk built =
        BuildChunk({.columns = 1, .rows = 3, .start = {{{0, 1}, {0, 2}, {0, 0}}}});
    auto level = StartLevel(built);
    const auto a = built.Part(0, 0);
    const auto& slots = level->ObjectPartsStartPositions();
    const engine::Vector3 from = slots[0][2];
    a->OnDrag.Raise(*a, {0.0f, slots[0][0].y - from.y});
    // A step looks for a slot from where the part stood when the step began, so the first drag
    // only carries A there and this empty one makes the move.
    a->OnDrag.Raise(*a, {0.0f, 0.0f});
    ASSERT_TRUE(level->IsLevelEnded());
    // The win sends the dragged part to its slot as well, so three parts travel and not just the
    // two that were shifted.
    EXPECT_EQ(level->MovedObjectParts().size(), 3u);
    EXPECT_FALSE(tweens->IsTweening(level->EndPartAnimationId()));

    int emptied = -1;
    int assembling = -1;
    for (int frame = 1; frame < 60 && assembling < 0; ++frame) {
        Step();
        if (emptied < 0 && level->MovedObjectParts().empty()) {
            emptied = frame;
        }
        if (tweens->IsTweening(level->EndPartAnimationId())) {
            assembling = frame;
        }
    }
    // A value above 1 proves that the travel lasted long enough for the wait to be seen. If
    // assembling had not started within 59 frames, it would still be -1 and the next check would
    // fail.
    ASSERT_GT(emptied, 1);
    EXPECT_EQ(assembling, emptied + 1);
}

TEST_F(LevelFinishTest, AssembledPartsGiveWayToTheWholeObject) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    // Copied before the level starts, since the layout moves the parts away from these positions.
    const engine::Vector3 authored[2][2] = {{built.Home(0, 0), built.Home(0, 1)},
                                            {built.Home(1, 0), built.Home(1, 1)}};
    int finished = 0;
    engine::Subscription<> sub(Level::OnFinishAnimation, [&] {
        ++finished;
        // The parts stand assembled where they were authored: slot (0, 0) has arrived, the
        // others take their last step in this frame (they set out from next to the parent's
        // origin while the show had it shrunk, about 1.4 units in 18 frames).
        EXPECT_TRUE(
            engine::Math::Approximately(built.Part(0, 0)->Owner().Position(), authored[0][0]));
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                // 1.4 units over 18 frames is about 0.08 per frame, so one outstanding step fits
                // below 0.1.
                EXPECT_LT(glm::distance(built.Part(i, j)->Owner().Position(), authored[i][j]),
                          0.1f);
            }
        }
    });
    auto level = StartLevel(built, false);
    // Taken while the parts still exist; the parent's handle turns false once its object is
    // destroyed, which is checked after the swap.
    const auto parent = built.chunk->ObjectParentTransform();
    const auto full = built.chunk->FullObject();
    Run(level->endPartAnimationInfo.duration - 2 * FRAME);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(full->ActiveSelf());
    Run(3 * FRAME);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(full->ActiveSelf());
    EXPECT_FALSE(parent) << "the parts' parent and the parts are destroyed";
    EXPECT_FALSE(built.Part(0, 0));
    Run(1.0f);
    EXPECT_EQ(finished, 1);

    // The hide animation now shrinks the whole object.
    level->PreDestroy();
    Run(level->hideObjectAnimationInfo.duration + FRAME);
    EXPECT_TRUE(engine::Math::Approximately(full->LocalScale(), engine::Vector3(0.001f)));
}

TEST_F(LevelFinishTest, WholeObjectRisesTiltsAndSpinsFastThenSteadily) {
    struct Case {
        float fastDuration;
        int fastFrames;
    };
    // A fast phase of 0.5 s spans 30 frames at 720 degrees per second, one full turn. A duration
    // of 0 skips it, and the steady 90 degrees per second applies from the start.
    for (const Case c : {Case{0.5f, 30}, Case{0.0f, 0}}) {
        const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
        const auto full = built.chunk->FullObject();
        const float startY = full->Position().y;
        auto level = WonAtOnce(built, c.fastDuration);
        bool swapped = false;
        engine::Subscription<> sub(Level::OnFinishAnimation, [&] { swapped = true; });
        while (!swapped) {
            Step();
        }
        // The spin begins once the short delay is over.
        const float before = full->EulerAngles().y;
        Run(Level::SMALL_DELAY_BEFORE_ROTATION_ANIMATION - FRAME);
        EXPECT_FLOAT_EQ(full->EulerAngles().y, before);

        std::vector<float> steps;
        float last = full->EulerAngles().y;
        for (int frame = 0; frame < 60; ++frame) {
            Step();
            const float y = full->EulerAngles().y;
            steps.push_back(YStep(last, y));
            last = y;
        }
        // The first step covers the last frame of the delay and is not checked. In the first case
        // frames 1 to 29 turn 12 degrees and frames 30 to 59 turn 1.5.
        for (int frame = 1; frame < 60; ++frame) {
            const float expected = frame < c.fastFrames ? 720.0f * FRAME : 90.0f * FRAME;
            EXPECT_NEAR(steps[frame], expected, 0.05f)
                << "frame " << frame << " fast for " << c.fastDuration;
        }
        // The 60 frames outlast the rise of 0.2 s and the tilt of 0.5 s, so both have reached
        // their end values.
        EXPECT_NEAR(full->Position().y, startY + 0.5f, 1e-4f);
        EXPECT_NEAR(full->EulerAngles().x, 20.0f, 0.01f);
        EXPECT_NEAR(full->EulerAngles().z, 0.0f, 0.01f);
        engine::DestroyImmediate(built.chunk->GameObject());
        engine::DestroyImmediate(level->GameObject());
    }
}

TEST_F(LevelFinishTest, DestroyedLevelNeverSwaps) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2});
    int finished = 0;
    engine::Subscription<> sub(Level::OnFinishAnimation, [&] { ++finished; });
    auto level = StartLevel(built, false);
    // Copied now, because the level cannot be asked for its id after it is destroyed.
    const engine::TweenId assembling = level->EndPartAnimationId();
    Step();
    ASSERT_TRUE(tweens->IsTweening(assembling));
    engine::Destroy(level->GameObject());
    Step();
    EXPECT_FALSE(tweens->IsTweening(assembling));
    Run(1.0f);
    EXPECT_EQ(finished, 0);
    // Neither half of the swap has happened: the whole object is inactive and the parts' parent
    // still exists.
    EXPECT_FALSE(built.chunk->FullObject()->ActiveSelf());
    EXPECT_TRUE(built.chunk->ObjectParentTransform());
}

// The two parts start swapped, so the level is not won and hiding works on the parts' parent.
// After a win it works on the whole object, which here must keep its scale of 1.
TEST_F(LevelFinishTest, HideBeforeAWinShrinksThePartsParent) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 1, .start = {{{1, 0}}, {{0, 0}}}});
    auto level = StartLevel(built);
    level->PreDestroy();
    Run(level->hideObjectAnimationInfo.duration + FRAME);
    EXPECT_TRUE(engine::Math::Approximately(built.chunk->ObjectParentTransform()->LocalScale(),
                                            engine::Vector3(0.001f)));
    EXPECT_TRUE(engine::Math::Approximately(built.chunk->FullObject()->LocalScale(),
                                            engine::Vector3(1.0f)));
}

}  // namespace
}  // namespace game::test
