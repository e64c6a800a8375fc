// Voices on a silent device play on the device clock, which these tests drive exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/ToneGenerator.h"

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so every case starts with its own clock at the
// start and an untouched voice. The device must stay declared before the voice, which is
// constructed from it.
class SilentVoice : public testing::Test {
  protected:
    std::unique_ptr<AudioDevice> device = AudioDevice::OpenSilent();
    // Exactly half a second: 11025 frames at 22050 Hz.
    std::shared_ptr<AudioClip> halfSecond = MakeBeep(440.0f, 0.5f);
    AudioVoice voice{*device};

    // Leaves pitch and loop alone, so a test can set them before calling this.
    void PlayHalfSecond() {
        voice.SetClip(halfSecond);
        voice.Play();
    }
};

TEST_F(SilentVoice, DeviceIsSilent) {
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(device->Name(), "silent");
}

TEST_F(SilentVoice, PlaysForTheClipLengthThenStops) {
    EXPECT_FALSE(voice.IsPlaying());
    PlayHalfSecond();
    EXPECT_TRUE(voice.IsPlaying());
    // The steps add up to 0.375 s and then 0.625 s, on either side of the clip's 0.5 s. No step
    // lands on the end itself, where rounding could decide the result.
    device->Update(0.375f);
    EXPECT_TRUE(voice.IsPlaying());
    device->Update(0.25f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, NothingToPlay) {
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
    // A clip without frames has no length to loop over, so even with looping on the voice must not
    // count as playing.
    voice.SetClip(MakeBeep(440.0f, 0.0f));
    voice.SetLoop(true);
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, PitchScalesTheDurationAlsoWhenChangedMidway) {
    voice.SetPitch(2.0f);
    PlayHalfSecond();
    device->Update(0.125f);  // a quarter second of the clip
    voice.SetPitch(0.5f);    // the other quarter now takes half a second
    // At pitch 0.5 this plays 0.1875 s of the remaining 0.25 s. The next step offers another 0.125
    // s, more than the 0.0625 s left.
    device->Update(0.375f);
    EXPECT_TRUE(voice.IsPlaying());
    device->Update(0.25f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, PitchZeroHoldsTheSound) {
    PlayHalfSecond();
    voice.SetPitch(0.0f);
    // At pitch zero any amount of time moves the sound by nothing, so it neither ends nor stops.
    device->Update(100.0f);
    EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(SilentVoice, LoopPlaysOnAndTurningItOffFinishesTheCurrentPass) {
    voice.SetLoop(true);
    PlayHalfSecond();
    device->Update(2.125f);  // an eighth of a second into the fifth pass
    EXPECT_TRUE(voice.IsPlaying());
    voice.SetLoop(false);
    // Moves the position from 0.125 s to 0.375 s in the pass. The step after that would reach
    // 0.625 s, past the end at 0.5 s, and there is no longer a loop to wrap it.
    device->Update(0.25f);
    EXPECT_TRUE(voice.IsPlaying());
    device->Update(0.25f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, LoopSetAfterTheEndDoesNotRevive) {
    PlayHalfSecond();
    // Nothing asks the voice whether it plays before the loop is set, so the end has to hold even
    // if nobody noticed it in between.
    device->Update(1.0f);
    voice.SetLoop(true);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, PlayRestartsFromTheStartAndStopStops) {
    PlayHalfSecond();
    device->Update(0.375f);
    voice.Play();
    // 0.75 s have passed since the first Play, more than the clip lasts. The voice still plays
    // only because the second Play began again at zero.
    device->Update(0.375f);
    EXPECT_TRUE(voice.IsPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    device->Update(0.01f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, ADifferentClipStopsTheSameClipDoesNot) {
    PlayHalfSecond();
    voice.SetClip(halfSecond);
    EXPECT_TRUE(voice.IsPlaying());
    // This clip has the same content but is another object, so the voice compares which clip it is
    // and not what it sounds like.
    voice.SetClip(MakeBeep(440.0f, 0.5f));
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, BadFrameTimesDoNotMoveTheClock) {
    PlayHalfSecond();
    // If this counted, the voice would be set back by ten seconds and the last step could not end
    // it. A NaN or an infinity added to the clock would never leave it again.
    device->Update(-10.0f);
    device->Update(std::numeric_limits<float>::quiet_NaN());
    device->Update(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(voice.IsPlaying());
    device->Update(0.625f);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentVoice, VolumeAndPitchAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row gives one input and the volume and pitch expected from it. Volume stays within 0 to
    // 1 and pitch within 0 to MAX_PITCH, and NaN becomes 0 for both.
    for (auto [given, volume, pitch] : {std::tuple{0.5f, 0.5f, 0.5f},
                                        {2.0f, 1.0f, 2.0f},
                                        {-1.0f, 0.0f, 0.0f},
                                        {1000.0f, 1.0f, AudioVoice::MAX_PITCH},
                                        {nan, 0.0f, 0.0f}}) {
        voice.SetVolume(given);
        voice.SetPitch(given);
        EXPECT_EQ(voice.Volume(), volume) << given;
        EXPECT_EQ(voice.Pitch(), pitch) << given;
    }
}

TEST_F(SilentVoice, VoicesAreIndependentAndMayOutliveTheDevice) {
    std::vector<std::unique_ptr<AudioVoice>> voices;
    for (int i = 0; i < 300; ++i) {
        voices.push_back(std::make_unique<AudioVoice>(*device));
        voices.back()->SetClip(halfSecond);
        voices.back()->SetLoop(i % 2 == 0);
        voices.back()->Play();
    }
    // Number 20 is even and so one of the 150 looping voices, which leaves 149.
    voices.erase(voices.begin() + 20);  // deleted while playing
    device->Update(1.0f);
    device.reset();
    int playing = 0;
    for (const auto& v : voices) {
        playing += v->IsPlaying() ? 1 : 0;
        EXPECT_EQ(v->IsPlaying(), v->Loop());
    }
    EXPECT_EQ(playing, 149);  // the looping half, less the deleted one
}

}  // namespace
}  // namespace engine
