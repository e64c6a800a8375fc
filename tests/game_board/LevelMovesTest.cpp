/*
 * Checks how presses, drags and releases move parts between slots. Events are raised straight on
 * the parts, so no pointer device takes part. A drag step looks for a candidate slot from where
 * the part stood when the step began; cases that jump onto a slot therefore add an empty drag, and
 * one case walks there in ten steps. The new arrangement shows at once in CurrentHomes, while
 * displaced parts travel over later frames and are listed in MovedObjectParts. Parts ignore the
 * pointer during the show, so it has to be over before a move can count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BoardFixture.h"
#include "engine/core/Event.h"

namespace game::test {
namespace {

class LevelMovesTest : public BoardTest {
  protected:
    static void Drag(const engine::Handle<ObjectPart>& part, engine::Vector2 delta) {
        part->OnDrag.Raise(*part, delta);
    }
    static engine::Vector2 Delta(const engine::Vector3& from, const engine::Vector3& to) {
        return {to.x - from.x, to.y - from.y};
    }
    // A part is listed from the moment it is sent to a slot until it arrives. A shift does not
    // list the part under the pointer, only those that make room for it.
    static bool Moving(const Level& level, const engine::Handle<ObjectPart>& part) {
        const auto& moved = level.MovedObjectParts();
        return std::find(moved.begin(), moved.end(), part) != moved.end();
    }
    static engine::Vector3 Position(const engine::Handle<ObjectPart>& part) {
        return part->Owner().Position();
    }
};

TEST_F(LevelMovesTest, ReleaseSettlesThePartOnItsSlotAtTheTravelSpeed) {
    const BuiltChunk built =
        BuildChunk({.columns = 2, .rows = 2, .start = {{{1, 1}, {0, 0}}, {{1, 0}, {0, 1}}}});
    auto level = StartLevel(built);
    const auto part = level->CurrentObjectParts()[0][0];
    const engine::Vector3 slot = level->ObjectPartsStartPositions()[0][0];
    // Placed directly, without a drag, so the part still belongs to slot (0, 0) and the release
    // only has to bring it back.
    part->Owner().SetPosition(slot + engine::Vector3(0.6f, 0.0f, 0.0f));

    part->OnUp.Raise(*part);
    EXPECT_TRUE(Moving(*level, part));
    // 0.6 units at 10 units per second: 0.06 s.
    Run(0.06f - 2 * FRAME);
    EXPECT_GT(Position(part).x, slot.x + 0.01f);
    EXPECT_TRUE(Moving(*level, part));
    // The extra 0.001 s keeps rounding in the summed frame times from leaving the arrival just
    // short.
    Run(2 * FRAME + 0.001f);
    EXPECT_TRUE(engine::Math::Approximately(Position(part), slot));
    EXPECT_FALSE(Moving(*level, part));
    EXPECT_TRUE(engine::Math::Approximately(part->Owner().LocalScale(),
                                            engine::Vector3(level->endDownScale)));
}

TEST_F(LevelMovesTest, PressScalesUpAndASecondPressReplacesTheFirstTween) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 1, .start = {{{1, 0}}, {{0, 0}}}});
    auto level = StartLevel(built);
    const auto part = built.Part(0, 0);
    // Tweens are counted relative to those already running, so a press has to add exactly one. The
    // Step between the presses puts the first scale tween under way before the second replaces it.
    const size_t before = tweens->ActiveCount();
    part->OnDown.Raise(*part);
    EXPECT_EQ(tweens->ActiveCount(), before + 1);
    Step();
    part->OnDown.Raise(*part);
    EXPECT_EQ(tweens->ActiveCount(), before + 1) << "the first scale tween was killed";
    Run(level->upScaleAnimationInfo.duration + FRAME);
    EXPECT_TRUE(engine::Math::Approximately(part->Owner().LocalScale(),
                                            engine::Vector3(level->endUpScale)));
}

TEST_F(LevelMovesTest, LockedPartsAndTheShowIgnoreThePointer) {
    SetFixedControl(true);
    // (0, 0) starts home and locks; the others are scrambled.
    const BuiltChunk built =
        BuildChunk({.columns = 3, .rows = 1, .start = {{{0, 0}}, {{2, 0}}, {{1, 0}}}});
    auto level = StartLevel(built, false);
    // The part with home (2, 0) starts on slot 1, so it does not lock and only the show holds it
    // back.
    const auto free = built.Part(2, 0);
    const engine::Vector3 during = Position(free);
    Drag(free, {0.5f, 0.0f});
    free->OnDown.Raise(*free);
    EXPECT_EQ(Position(free), during) << "nothing moves during the show";

    Run(level->showObjectAnimationInfo.duration + 2 * FRAME);
    const auto locked = built.Part(0, 0);
    ASSERT_TRUE(locked->IsLocked());
    Run(0.5f);  // the lock bounce is over
    const engine::Vector3 at = Position(locked);
    // Counted after the bounce has ended, so that a tween finishing by itself cannot hide one
    // started by the pointer.
    const size_t before = tweens->ActiveCount();
    locked->OnDown.Raise(*locked);
    Drag(locked, {1.3f, 0.0f});
    EXPECT_EQ(tweens->ActiveCount(), before) << "no scale or travel for a locked part";
    EXPECT_EQ(Position(locked), at);
    // A release only settles it where it stands, without the release scale.
    level->endDownScale = 0.8f;
    // With endDownScale at 0.8, a release scale that did run would end at 0.8 and fail the check
    // for 1.
    locked->OnUp.Raise(*locked);
    Run(0.2f);
    EXPECT_EQ(Position(locked), at);
    EXPECT_TRUE(engine::Math::Approximately(locked->Owner().LocalScale(), engine::Vector3(1.0f)));
}

TEST_F(LevelMovesTest, DragFollowsThePointerInsideItsRowAndColumn) {
    const BuiltChunk built = BuildChunk(
        {.columns = 3,
         .rows = 3,
         .start = {{{2, 2}, {2, 1}, {2, 0}}, {{1, 2}, {1, 0}, {1, 1}}, {{0, 2}, {0, 1}, {0, 0}}}});
    auto level = StartLevel(built);
    const auto part = level->CurrentObjectParts()[1][1];
    const auto& slots = level->ObjectPartsStartPositions();
    Drag(part, {0.1f, -0.05f});
    EXPECT_TRUE(engine::Math::Approximately(Position(part),
                                            slots[1][1] + engine::Vector3(0.1f, -0.05f, 0.0f)));
    // The axes are clamped separately: x stops at column 0 and y at row 2, however far the pointer
    // goes, and z stays that of the slot.
    Drag(part, {-10.0f, 10.0f});
    EXPECT_TRUE(
        engine::Math::Approximately(Position(part), {slots[0][1].x, slots[1][2].y, slots[1][1].z}));
}

TEST_F(LevelMovesTest, RowShiftJumpsLockedSlots) {
    SetFixedControl(true);
    // Row [A, L, B, C]: L is home and locks; C is dragged onto slot 0.
    const BuiltChunk built =
        BuildChunk({.columns = 4, .rows = 1, .start = {{{3, 0}}, {{1, 0}}, {{0, 0}}, {{2, 0}}}});
    auto level = StartLevel(built);
    const auto a = built.Part(3, 0);
    const auto l = built.Part(1, 0);
    const auto b = built.Part(0, 0);
    const auto c = built.Part(2, 0);
    ASSERT_TRUE(l->IsLocked());
    int placeChanges = 0;
    engine::Subscription<> sub(Level::OnObjectPlaceChanged, [&] { ++placeChanges; });

    const auto& slots = level->ObjectPartsStartPositions();
    Drag(c, Delta(slots[3][0], slots[0][0]));
    EXPECT_EQ(placeChanges, 0) << "no candidate near where the step began";
    // This step begins on slot 0, so the shift happens now. A goes from slot 0 to 2, past the
    // locked slot 1, and B from 2 to 3. A, B and C all end away from their homes, so nothing new
    // locks and the level goes on.
    Drag(c, {0.0f, 0.0f});
    EXPECT_EQ(placeChanges, 1);
    EXPECT_EQ(CurrentHomes(*level, built),
              (Arrangement{{{2, 0}}, {{1, 0}}, {{3, 0}}, {{0, 0}}}));  // [C, L, A, B]
    EXPECT_TRUE(Moving(*level, a));
    EXPECT_TRUE(Moving(*level, b));
    EXPECT_FALSE(Moving(*level, c)) << "the dragged part stays under the pointer";
    EXPECT_FALSE(Moving(*level, l));

    Run(0.5f);
    EXPECT_TRUE(engine::Math::Approximately(Position(a), slots[2][0]));
    EXPECT_TRUE(engine::Math::Approximately(Position(b), slots[3][0]));
    EXPECT_TRUE(engine::Math::Approximately(Position(l), slots[1][0]));
    // The release settles C on its new slot 0, not on slot 3 where it came from.
    c->OnUp.Raise(*c);
    Run(0.1f);
    EXPECT_TRUE(engine::Math::Approximately(Position(c), slots[0][0]));
}

TEST_F(LevelMovesTest, ColumnShiftUpwardMovesTheOthersDown) {
    // Column [A, B, C] from the bottom; A is dragged onto slot 2.
    const BuiltChunk built =
        BuildChunk({.columns = 1, .rows = 3, .start = {{{0, 1}, {0, 2}, {0, 0}}}});
    auto level = StartLevel(built);
    // Part is indexed by home, not by the place in the column: A has home (0, 1), B (0, 2) and C
    // (0, 0).
    const auto a = built.Part(0, 1);
    const auto b = built.Part(0, 2);
    const auto c = built.Part(0, 0);
    const auto& slots = level->ObjectPartsStartPositions();
    Drag(a, Delta(slots[0][0], slots[0][2]));
    Drag(a, {0.0f, 0.0f});
    // Both other parts move down by one, giving [B, C, A]. A plain exchange of A and C would give
    // [C, B, A], so the check tells a shift from a swap.
    EXPECT_EQ(CurrentHomes(*level, built), (Arrangement{{{0, 2}, {0, 0}, {0, 1}}}));
    Run(0.5f);
    EXPECT_TRUE(engine::Math::Approximately(Position(b), slots[0][0]));
    EXPECT_TRUE(engine::Math::Approximately(Position(c), slots[0][1]));
}

// With gaps and part size chosen so that every distance below is exact.
TEST_F(LevelMovesTest, CandidateKeepsTheSnapDistanceButLineMovesNeedLess) {
    // Parts one unit apart with gaps of 0.5 put the slots at 0 - 0.25 and 1 + 0.25. From 1.0 to
    // 1.25 is exactly 0.25, which is still enough to keep a candidate. A move along a row or
    // column needs strictly less, so it takes 1.05, which leaves 0.2.
    struct Case {
        bool diagonal;
        engine::Vector2 position;  // where the part at slot (0, 0) is put before the step
        bool changes;
    };
    // Slots are at x, y = -0.25 and 1.25; the snap distance is 0.25.
    const Case cases[] = {
        {true, {1.0f, 1.25f}, true},     // exactly 0.25 from (1, 1): swap
        {true, {0.99f, 1.25f}, false},   // just beyond
        {false, {-0.25f, 1.0f}, false},  // candidate (0, 1) kept, but |dy| is not below 0.25
        {false, {-0.25f, 1.05f}, true},  // column shift
    };
    const Arrangement start = {{{1, 1}, {1, 0}}, {{0, 1}, {0, 0}}};
    for (const Case& c : cases) {
        SetDiagonalControl(c.diagonal);
        const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2, .start = start});
        // Gaps and snap distance must be in place before Initialize lays out the slots, so the
        // level is opened by hand here.
        auto level = MakeLevel();
        level->xDistanceBetweenParts = 0.5f;
        level->yDistanceBetweenParts = 0.5f;
        level->minDistanceForSuccessSwipe = 0.25f;
        LevelInfo info;
        info.chunks = std::make_shared<ChunkList>(ChunkList{built.chunk});
        level->Initialize(info);
        Run(level->showObjectAnimationInfo.duration + 2 * FRAME);

        const auto part = level->CurrentObjectParts()[0][0];
        // Putting the part there first lets the empty drag begin its step at exactly this
        // position, with no sum of deltas to blur the distance.
        part->Owner().SetPosition({c.position.x, c.position.y, 0.0f});
        Drag(part, {0.0f, 0.0f});
        EXPECT_EQ(CurrentHomes(*level, built) != start, c.changes)
            << "diagonal " << c.diagonal << " at " << c.position.x << ", " << c.position.y;
        engine::DestroyImmediate(built.chunk->GameObject());
        engine::DestroyImmediate(level->GameObject());
    }
}

// Dragging the part at (0, 0) in a straight line onto the board position of (1, 1), with
// slots farther apart than twice the snap distance.
TEST_F(LevelMovesTest, StraightDragToTheOppositeCornerShiftsTwiceOrSwaps) {
    enum class Switch { None, Diagonal, Fixed };
    struct Case {
        Switch on;
        Arrangement expected;
        int placeChanges;
    };
    // D = home (1, 1) starts at (0, 0); X = home (1, 0) at (0, 1); Y = home (0, 0) at
    // (1, 0); Z = home (0, 1) at (1, 1).
    const Arrangement start = {{{1, 1}, {1, 0}}, {{0, 0}, {0, 1}}};
    const Case cases[] = {
        {Switch::None, {{{1, 0}, {0, 1}}, {{0, 0}, {1, 1}}}, 2},
        {Switch::Diagonal, {{{0, 1}, {1, 0}}, {{0, 0}, {1, 1}}}, 0},
        {Switch::Fixed, {{{0, 1}, {1, 0}}, {{0, 0}, {1, 1}}}, 0},
    };
    for (const Case& c : cases) {
        // Both switches are written in each pass, so neither carries over from the case before.
        SetDiagonalControl(c.on == Switch::Diagonal);
        SetFixedControl(c.on == Switch::Fixed);
        const BuiltChunk built = BuildChunk({.columns = 2, .rows = 2, .start = start});
        auto level = StartLevel(built);
        int placeChanges = 0;
        engine::Subscription<> sub(Level::OnObjectPlaceChanged, [&] { ++placeChanges; });
        const auto d = built.Part(1, 1);
        const auto& slots = level->ObjectPartsStartPositions();
        // The tenth step begins nine tenths of the way along, the first start close enough to (1,
        // 1). The ninth began at eight tenths, which is still too far. A single long drag would
        // begin at (0, 0) and find nothing.
        const engine::Vector2 step = Delta(slots[0][0], slots[1][1]) / 10.0f;
        for (int i = 0; i < 9; ++i) {
            Drag(d, step);
        }
        EXPECT_EQ(CurrentHomes(*level, built), start) << "nothing before the last step";
        Drag(d, step);
        // Without a switch this one step makes two line moves: D changes places with X in column
        // 0, then with Z in row 1. With either switch on, D and Z swap directly, X and Y stay, and
        // OnObjectPlaceChanged is not raised.
        EXPECT_EQ(CurrentHomes(*level, built), c.expected) << static_cast<int>(c.on);
        EXPECT_EQ(placeChanges, c.placeChanges);
        // D reaches its home in all three cases, but only fixed control locks it. X and Y end away
        // from their homes, so no case wins the level.
        EXPECT_EQ(d->IsLocked(), c.on == Switch::Fixed) << "home and locked in fixed mode";
        engine::DestroyImmediate(built.chunk->GameObject());
        engine::DestroyImmediate(level->GameObject());
    }
}

}  // namespace
}  // namespace game::test
