// The mixer alone, driven buffer by buffer: what the audio thread would hand the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

constexpr int RATE = 48000;

// Converts a 16-bit sample to the mixer's float scale: -32768 becomes -1.0 and 16384 becomes 0.5.
float Level(int sample) {
    return static_cast<float>(sample) / 32768.0f;
}

std::vector<float> MixFrames(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // the mix overwrites whatever was there
    mixer.Mix(out.data(), frames);
    return out;
}

std::shared_ptr<AudioClip> Mono(std::vector<std::int16_t> samples, int frequency = RATE) {
    return AudioClip::FromSamples(std::move(samples), 1, frequency);
}

TEST(Mixer, ResamplesByLinearInterpolation) {
    Mixer mixer(RATE);
    const auto clip = Mono({0, 1000, 2000, 3000}, RATE / 2);
    const auto ticket = mixer.Start(*clip, {});
    const auto out = MixFrames(mixer, 10);
    // At half the output rate each output frame moves 0.5 through the clip: position 0.5 lies
    // between 0 and 1000 and gives 500. Position 3.5 has no following sample, so 3000 is held, and
    // from position 4 on the clip is over.
    const std::vector<float> expected{0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out[i * 2], Level(static_cast<int>(expected[i]))) << i;
        EXPECT_EQ(out[i * 2 + 1], out[i * 2]) << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(ticket)) << "played out within the buffer";
}

TEST(Mixer, PitchZeroHoldsSilentlyAndResumesWhereItWas) {
    Mixer mixer(RATE);
    const auto clip = Mono({100, 200, 300, 400});
    const auto ticket = mixer.Start(*clip, {});
    // Output is interleaved stereo, so index 2 is the left side of the second frame. Two frames
    // are now used up and the sound stands at 300.
    EXPECT_EQ(MixFrames(mixer, 2)[2], Level(200));
    mixer.Change(ticket, {.pitch = 0.0f});
    const auto held = MixFrames(mixer, 64);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](float s) { return s == 0.0f; }));
    EXPECT_TRUE(mixer.IsPlaying(ticket));
    // Empty settings bring the default pitch back, so playing goes on from the held position.
    mixer.Change(ticket, {});
    EXPECT_EQ(MixFrames(mixer, 1)[0], Level(300));
}

TEST(Mixer, TurningLoopOffLetsTheCurrentPassEnd) {
    Mixer mixer(RATE);
    const auto clip = Mono({100, 200, 300});
    const auto ticket = mixer.Start(*clip, {.loop = true});
    const auto looped = MixFrames(mixer, 7);  // into the third pass
    // Seven frames give 100, 200, 300, 100, 200, 300, 100. The third pass has just begun, so 200
    // and 300 are still due after the loop is turned off.
    EXPECT_EQ(looped[6 * 2], Level(100));
    EXPECT_EQ(looped[5 * 2], Level(300));
    mixer.Change(ticket, {.loop = false});
    const auto rest = MixFrames(mixer, 4);
    EXPECT_EQ(rest[0], Level(200));
    EXPECT_EQ(rest[2], Level(300));
    EXPECT_EQ(rest[4], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(ticket));
}

TEST(Mixer, ALoopShorterThanOneStepStillWraps) {
    Mixer mixer(RATE);
    const auto clip = Mono({1000, -1000});
    // The step of 3 exceeds the length of 2, so taking the length off once is not always enough:
    // from frame 1 the position becomes 4, and 4 - 2 = 2 is still past the end.
    const auto ticket = mixer.Start(*clip, {.loop = true, .pitch = 3.0f});
    const auto out = MixFrames(mixer, 4);  // positions 0, 3, 6, 9 -> frames 0, 1, 0, 1
    EXPECT_EQ(out[0], Level(1000));
    EXPECT_EQ(out[2], Level(-1000));
    EXPECT_EQ(out[4], Level(1000));
    EXPECT_EQ(out[6], Level(-1000));
    EXPECT_TRUE(mixer.IsPlaying(ticket));
}

TEST(Mixer, TheSumIsClippedToFullScale) {
    Mixer mixer(RATE);
    const auto up = Mono({30000});
    const auto down = Mono({-30000, -30000});
    mixer.Start(*up, {});
    mixer.Start(*up, {});
    auto out = MixFrames(mixer, 1);
    // 30000 + 30000 = 60000, about 1.83 of full scale, is held at 1.
    EXPECT_EQ(out[0], 1.0f);
    mixer.Start(*down, {});
    mixer.Start(*down, {});
    mixer.Start(*down, {});
    out = MixFrames(mixer, 1);
    // Three downs sum to -90000 and clip. Were the two ups still counted, the sum would be -30000,
    // about -0.92, and the check would fail.
    EXPECT_EQ(out[0], -1.0f) << "the first two ended; three downs remain";
}

TEST(Mixer, ASlotFreedByOneSoundIsNotStoppedThroughAnOldTicket) {
    Mixer mixer(RATE);
    const auto clip = Mono({500});
    std::vector<MixerTicket> tickets;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) {
        tickets.push_back(mixer.Start(*clip, {.loop = true}));
        ASSERT_TRUE(tickets.back().Valid());
    }
    EXPECT_FALSE(mixer.Start(*clip, {}).Valid()) << "every slot is busy";
    EXPECT_FALSE(mixer.Start(*Mono({}), {}).Valid()) << "an empty clip never plays";

    mixer.Stop(tickets[3]);
    const auto reused = mixer.Start(*clip, {.loop = true});
    ASSERT_TRUE(reused.Valid());
    EXPECT_EQ(reused.slot, tickets[3].slot);
    mixer.Stop(tickets[3]);  // stale: names the stopped sound, not the new one
    mixer.Change(tickets[3], {.volume = 0.0f});
    EXPECT_FALSE(mixer.IsPlaying(tickets[3]));
    EXPECT_TRUE(mixer.IsPlaying(reused));
    // The expected level is exact only while the sum stays below full scale: with 500 per voice
    // that holds up to 65 voices.
    EXPECT_EQ(MixFrames(mixer, 1)[0], Level(500 * Mixer::MAX_VOICES)) << "none was silenced";
}

}  // namespace
}  // namespace engine
