// The mixer alone, driven buffer by buffer: what the audio thread would hand the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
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
    const auto ticket = mixer.Start(clip, {});
    const auto out = MixFrames(mixer, 10);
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
    const auto ticket = mixer.Start(clip, {});
    EXPECT_EQ(MixFrames(mixer, 2)[2], Level(200));
    mixer.Change(ticket, {.pitch = 0.0f});
    const auto held = MixFrames(mixer, 64);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](float s) { return s == 0.0f; }));
    EXPECT_TRUE(mixer.IsPlaying(ticket));
    mixer.Change(ticket, {});
    EXPECT_EQ(MixFrames(mixer, 1)[0], Level(300));
}

TEST(Mixer, TurningLoopOffLetsTheCurrentPassEnd) {
    Mixer mixer(RATE);
    const auto clip = Mono({100, 200, 300});
    const auto ticket = mixer.Start(clip, {.loop = true});
    const auto looped = MixFrames(mixer, 7);  // into the third pass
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
    const auto ticket = mixer.Start(clip, {.loop = true, .pitch = 3.0f});
    const auto out = MixFrames(mixer, 4);  // positions 0, 3, 6, 9 -> frames 0, 1, 0, 1
    EXPECT_EQ(out[0], Level(1000));
    EXPECT_EQ(out[2], Level(-1000));
    EXPECT_EQ(out[4], Level(1000));
    EXPECT_EQ(out[6], Level(-1000));
    EXPECT_TRUE(mixer.IsPlaying(ticket));
}

std::shared_ptr<AudioClip> Sine(float amplitude, float frequency, std::size_t frames) {
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / RATE)));
    }
    return Mono(std::move(samples));
}

TEST(Mixer, ALoudSumIsLimitedNotClippedAndBelowTheKneeNothingChanges) {
    Mixer mixer(RATE);
    // Two sines in phase at 0.6 each: clipping would flatten every crest.
    const auto loud = Sine(0.6f, 440.0f, RATE / 10);
    mixer.Start(loud, {});
    mixer.Start(loud, {});
    const auto out = MixFrames(mixer, RATE / 10);
    std::size_t atFullScale = 0;
    float peak = 0.0f;
    for (const float sample : out) {
        peak = std::max(peak, std::abs(sample));
        atFullScale += std::abs(sample) >= 0.999f ? 1 : 0;
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.95f) << "the limiter keeps the level up";
    EXPECT_EQ(atFullScale, 0u) << "crests are rounded, not flattened";

    // Under the knee every sample is played as it is.
    const auto quiet = Mono({1000, -2000, 26000});
    mixer.Start(quiet, {});
    const auto after = MixFrames(mixer, 3);
    EXPECT_EQ(after[0], Level(1000));
    EXPECT_EQ(after[2], Level(-2000));
    EXPECT_EQ(after[4], Level(26000));
}

TEST(Mixer, StopFadesOutInsteadOfCutting) {
    Mixer mixer(RATE);
    const auto clip = Mono(std::vector<std::int16_t>(64, 16000));
    const auto ticket = mixer.Start(clip, {.loop = true});
    EXPECT_EQ(MixFrames(mixer, 4)[6], Level(16000));
    mixer.Stop(ticket);
    EXPECT_FALSE(mixer.IsPlaying(ticket)) << "stopped at once for the caller";
    const auto fadeFrames = static_cast<std::size_t>(Mixer::FADE_SECONDS * RATE);
    const auto out = MixFrames(mixer, fadeFrames * 2);
    EXPECT_GT(out[0], Level(15000)) << "no jump at the stop";
    for (std::size_t i = 1; i < fadeFrames * 2; ++i) {
        ASSERT_LE(out[i * 2], out[(i - 1) * 2]) << "frame " << i;
        // A step between neighbours of at most the fade's slope: no click.
        ASSERT_LE(out[(i - 1) * 2] - out[i * 2], Level(16000) / fadeFrames * 1.01f) << i;
    }
    EXPECT_EQ(out[fadeFrames * 2], 0.0f) << "silent once faded";
    EXPECT_EQ(out.back(), 0.0f);
}

TEST(Mixer, ASoundStartedWithEveryVoiceBusyTakesTheOldest) {
    Mixer mixer(RATE);
    std::vector<MixerTicket> tickets;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) {
        bool stole = true;
        tickets.push_back(mixer.Start(Mono({100}), {.loop = true}, &stole));
        EXPECT_FALSE(stole);
    }
    bool stole = false;
    const auto late = mixer.Start(Mono({100}), {.loop = true}, &stole);
    EXPECT_TRUE(stole);
    EXPECT_TRUE(mixer.IsPlaying(late));
    EXPECT_FALSE(mixer.IsPlaying(tickets[0])) << "the first started is the one taken";
    for (int i = 1; i < Mixer::MAX_VOICES; ++i) {
        EXPECT_TRUE(mixer.IsPlaying(tickets[static_cast<std::size_t>(i)])) << i;
    }
    const auto fadeFrames = static_cast<std::size_t>(Mixer::FADE_SECONDS * RATE);
    MixFrames(mixer, fadeFrames + 1);
    EXPECT_EQ(MixFrames(mixer, 1)[0], Level(100 * Mixer::MAX_VOICES)) << "the taken one faded";
    mixer.Start(Mono({100}), {.loop = true}, &stole);
    EXPECT_TRUE(stole);
    EXPECT_FALSE(mixer.IsPlaying(tickets[1])) << "then the next oldest";
}

TEST(Mixer, AnEndedSoundLetsGoOfItsClipOnTheMainThread) {
    Mixer mixer(RATE);
    auto clip = Mono({1, 2});
    const std::weak_ptr<AudioClip> watch = clip;
    const auto ticket = mixer.Start(std::move(clip), {});
    MixFrames(mixer, 4);
    EXPECT_FALSE(mixer.IsPlaying(ticket));
    EXPECT_FALSE(watch.expired()) << "the audio thread frees nothing";
    mixer.ReleaseEnded();
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, ASlotFreedByOneSoundIsNotStoppedThroughAnOldTicket) {
    Mixer mixer(RATE);
    const auto once = mixer.Start(Mono({500}), {});
    MixFrames(mixer, 1);  // played out
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_FALSE(mixer.Start(Mono({}), {}).Valid()) << "an empty clip never plays";

    const auto reused = mixer.Start(Mono({500}), {.loop = true});
    ASSERT_TRUE(reused.Valid());
    EXPECT_EQ(reused.slot, once.slot);
    mixer.Stop(once);  // stale: names the ended sound, not the new one
    mixer.Change(once, {.volume = 0.0f});
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(reused));
    EXPECT_EQ(MixFrames(mixer, 1)[0], Level(500)) << "not silenced";
}

}  // namespace
}  // namespace engine
