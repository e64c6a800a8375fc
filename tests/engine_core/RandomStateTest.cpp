/*
 * Checks that a saved generator state replays the same draws and that a rejected text changes
 * nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace {

// Mixes whole and fractional draws, two per round, so Draws(50) gives 100 numbers.
std::vector<int> Draws(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(engine::Random::Range(0, 1000000));
        values.push_back(static_cast<int>(engine::Random::Value() * 1e6f));
    }
    return values;
}

// A level start keeps the generator's state: put back, it draws what it drew then.
TEST(RandomStateTest, ARestoredStateDrawsTheSame) {
    engine::Random::InitState(42);
    Draws(1000);
    const std::string state = engine::Random::SaveState();
    const std::vector<int> then = Draws(50);
    // Another seed and a different number of draws move the generator elsewhere, so the equal
    // draws below can only come from the restored state.
    engine::Random::InitState(7);
    Draws(3);
    ASSERT_TRUE(engine::Random::RestoreState(state));
    EXPECT_EQ(Draws(50), then);
    EXPECT_EQ(engine::Random::SaveState(), engine::Random::SaveState());
}

TEST(RandomStateTest, TextThatIsNoStateLeavesTheGeneratorAsItWas) {
    engine::Random::InitState(5);
    const std::string state = engine::Random::SaveState();
    for (const char* bad : {"", "5", "x 1", "5 -1x", "5 1 2", "99999999999 1"}) {
        EXPECT_FALSE(engine::Random::RestoreState(bad)) << bad;
        // Some of these texts begin with a valid number, so a state read halfway must not be kept.
        EXPECT_EQ(engine::Random::SaveState(), state) << bad;
    }
}

}  // namespace
