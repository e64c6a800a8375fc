#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"

using namespace engine;

namespace {

// A long run asks for a pattern now and then for hours: the recorder keeps the latest ones
// and counts them all, in constant memory.
TEST(RecordingHapticsTest, KeepsTheLatestAndCountsEvery) {
    RecordingHaptics recorder;
    const size_t played = 10 * RecordingHaptics::KEPT + 3;
    for (size_t i = 0; i < played; ++i) {
        recorder.Play(i % 2 == 0 ? HapticKind::LightImpact : HapticKind::Success);
        ASSERT_LE(recorder.Played().size(), RecordingHaptics::KEPT);
    }
    EXPECT_EQ(recorder.Count(), played);
    ASSERT_FALSE(recorder.Played().empty());
    // Played()[i] is pattern number Count() - size + i: the last one is number played - 1.
    const size_t first = recorder.Count() - recorder.Played().size();
    for (size_t i = 0; i < recorder.Played().size(); ++i) {
        EXPECT_EQ(recorder.Played()[i].kind,
                  (first + i) % 2 == 0 ? HapticKind::LightImpact : HapticKind::Success);
    }
    EXPECT_LE(recorder.Played().capacity(), RecordingHaptics::KEPT);
}

}  // namespace
