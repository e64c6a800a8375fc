/*
 * Checks ShiftPart, which moves the part in a given slot by one step along its row or column and
 * reports whether it did. The board is updated as soon as the call returns, while the win is
 * looked for a second later, once the frames have run.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"

namespace game::test {
namespace {

// Key and pad play shift a part one slot as a drag would, past locked parts.
class KeyMovesTest : public BoardTest {};

// Only slots (0, 0) and (1, 0) hold each other's parts, so one exchange solves the 3 x 3 board.
TEST_F(KeyMovesTest, AShiftMovesThePartOneSlotAndTheNeighbourBack) {
    ChunkShape shape;
    shape.start = {{{1, 0}, {0, 1}, {0, 2}}, {{0, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}};
    const BuiltChunk built = BuildChunk(shape);
    const auto level = StartLevel(built);
    const auto part = level->CurrentObjectParts()[0][0];
    const auto neighbour = level->CurrentObjectParts()[1][0];
    EXPECT_TRUE(level->ShiftPart(0, 0, +1, 0));
    EXPECT_EQ(level->CurrentObjectParts()[1][0], part);
    EXPECT_EQ(level->CurrentObjectParts()[0][0], neighbour);
    Run(1.0f);
    EXPECT_TRUE(level->IsLevelEnded()) << "that shift solved the board";
}

// Columns count to the right and rows upwards from 0, so (2, 2) is the top right corner; a step is
// given as the column change, then the row change.
TEST_F(KeyMovesTest, ShiftsOffTheBoardOrDiagonalOrOfALockedPartAreRefused) {
    ChunkShape shape;
    shape.start = {{{0, 1}, {0, 0}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}};
    const BuiltChunk built = BuildChunk(shape);
    const auto level = StartLevel(built);
    EXPECT_FALSE(level->ShiftPart(0, 0, -1, 0)) << "off the left edge";
    EXPECT_FALSE(level->ShiftPart(2, 2, 0, +1)) << "off the top";
    EXPECT_FALSE(level->ShiftPart(1, 1, +1, +1)) << "not along a row or a column";
    EXPECT_FALSE(level->ShiftPart(5, 0, +1, 0)) << "no such slot";
    // Locked by hand, so that the lock alone can refuse a step that stays on the board.
    level->CurrentObjectParts()[1][0]->SetIsLocked(true);
    EXPECT_FALSE(level->ShiftPart(1, 0, 0, +1)) << "a locked part stays";
}

TEST_F(KeyMovesTest, AShiftGoesPastALockedPart) {
    SetFixedControl(true);
    ChunkShape shape;
    shape.columns = 3;
    shape.rows = 1;
    // Column 1 is home and locks; the parts of columns 0 and 2 trade places over it.
    shape.start = {{{2, 0}}, {{1, 0}}, {{0, 0}}};
    const BuiltChunk built = BuildChunk(shape);
    const auto level = StartLevel(built);
    ASSERT_TRUE(level->CurrentObjectParts()[1][0]->IsLocked());
    const auto part = level->CurrentObjectParts()[0][0];
    // The next slot holds a locked part, so the step of +1 lands in column 2 and the part from
    // there comes back to column 0.
    EXPECT_TRUE(level->ShiftPart(0, 0, +1, 0));
    EXPECT_EQ(level->CurrentObjectParts()[2][0], part);
    Run(1.0f);
    EXPECT_TRUE(level->IsLevelEnded());
}

}  // namespace
}  // namespace game::test
