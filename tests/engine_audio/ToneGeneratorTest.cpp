/*
 * Measures synthesised sound by its samples. Generated clips are checked for length, peak level
 * and sign changes, a written beep is read back through AudioClip::LoadWav, and the effects in the
 * source content folder are held to limits on format, file size and loudness. Peak supplies the
 * loudness figure for generated and loaded clips alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "SourcePaths.h"
#include "engine/audio/ToneGenerator.h"
#include "engine_audio/TestFolder.h"

namespace engine {
namespace {

// Widening to int before abs matters for -32768, whose magnitude does not fit in 16 bits. An empty
// span gives 0.
int Peak(std::span<const std::int16_t> samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

TEST(ToneGenerator, BeepHasItsPitchLevelAndSoftEdges) {
    const auto beep = MakeBeep(440.0f, 0.25f, 0.5f);
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->Channels(), 1);
    EXPECT_EQ(beep->Frequency(), TONE_SAMPLE_RATE);
    EXPECT_NEAR(beep->Length(), 0.25f, 1e-4f);
    const auto samples = beep->Samples();
    EXPECT_NEAR(Peak(samples), 0.5 * 32767, 0.02 * 32767);
    EXPECT_LT(std::abs(samples.front()), 200);
    EXPECT_LT(std::abs(samples.back()), 200);
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Zero counts as positive, so passing through an exact 0 is still one crossing. A tone
        // crosses twice per cycle: 440 Hz for 0.25 s is 110 cycles, hence about 220.
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    EXPECT_NEAR(crossings, 2 * 440 * 0.25, 3);
}

TEST(ToneGenerator, NotesLandAtTheirStartAndBadNotesAreSkipped) {
    const ToneNote notes[] = {
        {.start = 0.1f, .duration = 0.1f, .frequency = 880.0f},
        {.start = 5.0f, .duration = -1.0f},
        {.start = 5.0f, .duration = 1.0f, .frequency = 0.0f},
    };
    // The first note ends at 0.1 + 0.1 = 0.2 s. Had either of the others counted, its start at 5 s
    // would have stretched the clip far beyond that.
    const auto clip = SynthesizeTones(notes);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.2f, 1e-4f);
    const auto samples = clip->Samples();
    EXPECT_EQ(Peak(samples.first(samples.size() / 2)), 0);
    EXPECT_GT(Peak(samples.last(samples.size() / 2)), 32767 / 3);
    // No notes still gives a clip, one with zero frames, so the result is dereferenced here
    // without a null check.
    EXPECT_EQ(SynthesizeTones({})->FrameCount(), 0u);
    EXPECT_EQ(SynthesizeTones(notes, 0), nullptr);
}

TEST(ToneGenerator, WritesABeepFile) {
    TestFolder folder("Beep");
    const auto path = folder.Path() / "beep.wav";
    std::string error;
    ASSERT_TRUE(WriteBeep(path, 523.25f, 0.1f, &error)) << error;
    const auto clip = AudioClip::LoadWav(path, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->Length(), 0.1f, 1e-4f);
}

// The committed sound effects, synthesised by the content tool from content/sources/sounds.
class ContentSound : public testing::TestWithParam<const char*> {};

TEST_P(ContentSound, IsAShortAudibleMonoClip) {
    const auto path = std::filesystem::path(PW_SOURCE_CONTENT_DIR) / "Sounds" / GetParam();
    std::string error;
    const auto clip = AudioClip::LoadWav(path, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_LT(std::filesystem::file_size(path), 50u * 1024u);
    EXPECT_GT(clip->Length(), 0.02f);
    EXPECT_GT(Peak(clip->Samples()), 32767 / 10);
}

INSTANTIATE_TEST_SUITE_P(Sounds, ContentSound,
                         testing::Values("click.wav", "swap.wav", "win.wav", "coin.wav", "lose.wav",
                                         "button.wav", "lock.wav", "window.wav"),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so the extension is cut: click.wav becomes click.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace engine
