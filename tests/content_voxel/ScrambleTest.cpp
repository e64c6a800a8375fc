/*
 * Checks the seeded scramble that gives a chunk its starting board: it keeps each slot once, is
 * never solved and repeats for the same seed. An arrangement is indexed by column, then row, and
 * is solved when each entry equals its own place.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/content/Scramble.h"

namespace content {
namespace {

TEST(ScrambleTest, NeverSolvedAndMostlyOffHome) {
    for (auto [columns, rows] : {std::pair{1, 2}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 5}, {5, 5}}) {
        for (std::uint64_t seed = 0; seed < 300; ++seed) {
            const Arrangement a = ScrambleBoard(columns, rows, seed);
            ASSERT_TRUE(IsPermutation(a));
            ASSERT_EQ(static_cast<int>(a.size()), columns);
            ASSERT_FALSE(IsSolved(a)) << columns << "x" << rows << " seed " << seed;
            // At least half the parts must be off home. Doubling the count avoids integer
            // division: on a 3 x 3 board 4 parts give 8 < 9 and fail, 5 pass.
            ASSERT_GE(CountOffHome(a) * 2, columns * rows)
                << columns << "x" << rows << " seed " << seed;
        }
    }
}

TEST(ScrambleTest, SameSeedSameBoardOtherSeedsDiffer) {
    EXPECT_EQ(ScrambleBoard(4, 4, 7), ScrambleBoard(4, 4, 7));
    int differing = 0;
    for (std::uint64_t seed = 1; seed < 20; ++seed) {
        differing += ScrambleBoard(4, 4, seed) != ScrambleBoard(4, 4, 0) ? 1 : 0;
    }
    // Of the 19 seeds tried, one may happen to give the same board as seed 0.
    EXPECT_GE(differing, 18);
}

TEST(ScrambleTest, DrawsDoNotDependOnTheStandardLibrary) {
    // Committed chunks keep their starting boards only while this stays the same.
    SplitMix64 random(42);
    // Pins the number sequence itself; the comparison of two boards below would pass with any
    // repeatable generator.
    EXPECT_EQ(random.Next(), 0xBDD732262FEB6E95ull);
    const Arrangement a = ScrambleBoard(2, 2, 42);
    const Arrangement b = ScrambleBoard(2, 2, 42);
    EXPECT_EQ(a, b);
}

TEST(ScrambleTest, NeedsTwoSlots) {
    // A single slot has no arrangement other than the solved one.
    EXPECT_THROW(ScrambleBoard(1, 1, 3), std::invalid_argument);
    EXPECT_THROW(ScrambleBoard(0, 4, 3), std::invalid_argument);
}

TEST(ScrambleTest, SolvedArrangementIsTheIdentity) {
    const Arrangement solved = SolvedArrangement(3, 2);
    EXPECT_TRUE(IsSolved(solved));
    EXPECT_TRUE(IsPermutation(solved));
    EXPECT_EQ(solved[2][1], (Slot{2, 1}));
    Arrangement broken = solved;
    // Slot (0, 1) now occurs twice and (0, 0) is missing, while the size is still right.
    broken[0][0] = broken[0][1];
    EXPECT_FALSE(IsPermutation(broken));
}

}  // namespace
}  // namespace content
