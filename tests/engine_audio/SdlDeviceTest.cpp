// What voices play reaches SDL's audio device. SDL's disk driver writes every buffer the
// device is handed to a file (stereo floats at the device's rate), so the cases read back
// exactly what a sound card would have heard. The device plays on its own thread in real
// time (the disk driver sped up), so these cases wait on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/ToneGenerator.h"
#include "engine/core/Log.h"
#include "engine_audio/TestFolder.h"

namespace engine {
namespace {

// Clips made at this rate map one clip frame to one device frame, which is what lets the cases
// compare samples exactly and count frames.
constexpr int DEVICE_RATE = 48000;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // Keeps only the pointer to the name, so the name must outlive the object; the string literals
    // passed here do. The old value is copied into a string because setenv may invalidate what
    // getenv returned.
    ScopedEnv(const char* name, const std::string& value) : name(name) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was set but empty is restored as empty, while one that was not set is
        // removed again. The optional tells the two apart.
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name;
    std::optional<std::string> previous;
};

// Matches one frame of the recorded file, two packed floats with the left side first. Close copies
// raw bytes over an array of these, so adding or reordering fields would break the reading.
struct Frame {
    float left = 0.0f;
    float right = 0.0f;
    bool Silent() const { return left == 0.0f && right == 0.0f; }
};

// A device on SDL's disk driver, recording into its own file.
class DiskRecording {
  public:
    // The members are built in the order they are declared, so the three variables are already set
    // when the device opens and SDL reads them.
    explicit DiskRecording(const std::string& name)
        : folder(name),
          file(folder.Path() / "out.raw"),
          driver("SDL_AUDIODRIVER", "disk"),
          output("SDL_DISKAUDIOFILE", file.string()),
          // Milliseconds between 1024-frame buffers: about ten times real time.
          delay("SDL_DISKAUDIODELAY", "2"),
          device(AudioDevice::Open()) {}

    AudioDevice& Device() { return *device; }

    // Closes the device and reads back what it was handed. Every voice must be gone,
    // since voices keep the device open.
    std::vector<Frame> Close() {
        // The device has to close before the file is read, or buffers could still be missing from
        // it.
        device.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The division rounds down, so a partial frame at the end is dropped: 20 bytes give two
        // frames of 8 bytes.
        std::vector<Frame> frames(bytes.size() / sizeof(Frame));
        std::copy_n(bytes.data(), frames.size() * sizeof(Frame),
                    reinterpret_cast<char*>(frames.data()));
        return frames;
    }

  private:
    // The order of these members matters. Destruction runs backwards: the device closes first,
    // then the variables get their old values back, and the folder with the recording is deleted
    // last.
    TestFolder folder;
    std::filesystem::path file;
    ScopedEnv driver;
    ScopedEnv output;
    ScopedEnv delay;
    std::unique_ptr<AudioDevice> device;
};

// The device plays on its own thread; wait for the voice to end, at most two seconds.
bool WaitUntilStopped(const AudioVoice& voice) {
    // A steady clock keeps the limit right even if the system time changes. The limit is looked at
    // only while the voice still plays, so a voice that has ended gives true however late that is
    // noticed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (voice.IsPlaying()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Lets the device play on for a while (silence, unless something loops).
void PlayOn(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

// Mono, with the same value in every frame, so it lasts frames / frequency seconds: 2205 frames at
// 22050 Hz are a tenth of a second.
std::shared_ptr<AudioClip> Constant(std::int16_t value, std::size_t frames, int frequency) {
    return AudioClip::FromSamples(std::vector<std::int16_t>(frames, value), 1, frequency);
}

// Dividing by a power of two is exact for every 16-bit value in a float, so the cases can compare
// with == and need no tolerance. 8000 becomes 0.244140625.
float Level(int sample) {
    return static_cast<float>(sample) / 32768.0f;
}

// Gives frames.size() when everything is silent, so a caller must check before it uses the result
// as an index.
std::size_t FirstSound(const std::vector<Frame>& frames) {
    return static_cast<std::size_t>(
        std::find_if(frames.begin(), frames.end(), [](Frame f) { return !f.Silent(); }) -
        frames.begin());
}

// Counts over the whole recording and does not notice gaps. A caller that needs one unbroken sound
// has to check that itself.
std::size_t SoundingFrames(const std::vector<Frame>& frames) {
    return static_cast<std::size_t>(
        std::count_if(frames.begin(), frames.end(), [](Frame f) { return !f.Silent(); }));
}

TEST(SdlDevice, AToneReachesTheDeviceSampleForSampleOnBothSides) {
    DiskRecording recording("Tone");
    EXPECT_FALSE(recording.Device().IsSilent());
    EXPECT_EQ(recording.Device().Name(), "disk");
    const auto tone = MakeBeep(440.0f, 0.1f, 0.8f, DEVICE_RATE);
    {
        AudioVoice voice(recording.Device());
        voice.SetClip(tone);
        voice.Play();
        EXPECT_TRUE(voice.IsPlaying());
        EXPECT_TRUE(WaitUntilStopped(voice));
        // IsPlaying may turn false before the device has written much past the tone. The extra
        // time gives the last check some silence to look at.
        PlayOn(std::chrono::milliseconds(5));
    }
    const auto frames = recording.Close();
    const auto samples = tone->Samples();
    // The tone fades in from an exact zero; line up on its first sounding sample.
    const auto toneStart = static_cast<std::size_t>(
        std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }) -
        samples.begin());
    // The recording starts with however much silence the device played before the voice began, so
    // the position of the tone has to be found and cannot be assumed.
    const std::size_t start = FirstSound(frames);
    // These two checks protect the arithmetic below: start - toneStart is unsigned and would wrap
    // around, and the loop would read past the recording if it were too short.
    ASSERT_GE(start, toneStart);
    ASSERT_GE(frames.size(), start - toneStart + samples.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // start - toneStart is the frame in which sample 0 was played. If the first nonzero sample
        // is number 1 and the first sound is in frame 1025, sample 0 belongs to frame 1024.
        const Frame heard = frames[start - toneStart + i];
        const float expected = Level(samples[i]);
        if (heard.left != expected || heard.right != expected) {
            // Counted and checked once, so a shifted or scaled tone gives one failure and not
            // thousands.
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(std::all_of(
        frames.begin() + static_cast<std::ptrdiff_t>(start - toneStart + samples.size()),
        frames.end(), [](Frame f) { return f.Silent(); }))
        << "nothing sounds after the tone ends";
}

// The expected sum is 8000 + 16000 * 0.25 = 12000. Constant clips make every state of the mix a
// single level, so the recording may hold only 4000, 8000 and 12000 besides silence.
TEST(SdlDevice, VoicesSumAndVolumeScales) {
    DiskRecording recording("Sum");
    {
        // The inner scope destroys the voices before Close, which needs them gone.
        AudioVoice loud(recording.Device());
        AudioVoice quiet(recording.Device());
        loud.SetClip(Constant(8000, DEVICE_RATE, DEVICE_RATE));
        quiet.SetClip(Constant(16000, DEVICE_RATE, DEVICE_RATE));
        quiet.SetVolume(0.25f);
        loud.Play();
        quiet.Play();
        EXPECT_TRUE(WaitUntilStopped(loud));
        EXPECT_TRUE(WaitUntilStopped(quiet));
    }
    const auto frames = recording.Close();
    std::vector<float> levels;
    for (const Frame f : frames) {
        EXPECT_EQ(f.left, f.right);
        // Collects each level once. The exact comparison works because a held level repeats the
        // same float.
        if (!f.Silent() && std::find(levels.begin(), levels.end(), f.left) == levels.end()) {
            levels.push_back(f.left);
        }
    }
    // Started a moment apart, the two overlap for most of their second.
    std::sort(levels.begin(), levels.end());
    // Either voice may be heard alone, before the other starts or after it ends, but neither level
    // is required, since both may start in the same buffer.
    const std::vector<float> alone{Level(4000), Level(8000)};
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back(), Level(12000)) << "both together";
    // Skips the last and loudest level, which was checked above as the sum of both.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        EXPECT_NE(std::find(alone.begin(), alone.end(), levels[i]), alone.end()) << levels[i];
    }
    // At least 24000 of the 48000 frames must hold the sum, which leaves half a second for the gap
    // between the two Play calls.
    EXPECT_GE(static_cast<std::size_t>(std::count_if(
                  frames.begin(), frames.end(), [](Frame f) { return f.left == Level(12000); })),
              static_cast<std::size_t>(DEVICE_RATE / 2));
}

TEST(SdlDevice, PlayedLengthFollowsPitchAndTheClipsRate) {
    struct Case {
        const char* name;
        int frequency;
        std::size_t frames;
        float pitch;
        std::size_t heard;  // frames at the device's rate
    };
    for (const Case c : {Case{"DeviceRate", DEVICE_RATE, 4800, 1.0f, 4800},
                         Case{"PitchTwoHalves", DEVICE_RATE, 4800, 2.0f, 2400},
                         Case{"PitchHalfDoubles", DEVICE_RATE, 2400, 0.5f, 4800},
                         Case{"Clip22050KeepsItsLength", 22050, 2205, 1.0f, 4800},
                         Case{"Clip22050AtPitchTwo", 22050, 2205, 2.0f, 2400}}) {
        DiskRecording recording(c.name);
        {
            AudioVoice voice(recording.Device());
            voice.SetClip(Constant(10000, c.frames, c.frequency));
            voice.SetPitch(c.pitch);
            voice.Play();
            EXPECT_TRUE(WaitUntilStopped(voice)) << c.name;
        }
        const auto frames = recording.Close();
        // A converted clip rings a little at its edges: its length is where it is above
        // half its level, and it holds the level in between.
        const auto heard = static_cast<long>(std::count_if(
            frames.begin(), frames.end(), [](Frame f) { return f.left > Level(5000); }));
        EXPECT_NEAR(heard, static_cast<long>(c.heard), 1) << c.name;
        const bool converted = c.frequency != DEVICE_RATE;
        const std::size_t edge = converted ? 64 : 0;
        const std::size_t start = FirstSound(frames) + edge;
        for (std::size_t i = start; i + 2 * edge < start + static_cast<std::size_t>(heard); ++i) {
            if (converted) {
                ASSERT_NEAR(frames[i].left, Level(10000), Level(10000) * 0.01f)
                    << c.name << " frame " << i - start;
            } else {
                ASSERT_EQ(frames[i].left, Level(10000)) << c.name << " frame " << i - start;
            }
        }
    }
}

// Amplitude of the frequency in the frames from `start`, by a Hann-windowed DFT bin
// (Goertzel's sum written out); a full-scale sine gives 1.
double Amplitude(const std::vector<Frame>& frames, std::size_t start, std::size_t count,
                 double frequency) {
    double re = 0.0;
    double im = 0.0;
    double windowSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (count - 1));
        const double phase = 2.0 * M_PI * frequency * i / DEVICE_RATE;
        re += window * frames[start + i].left * std::cos(phase);
        im -= window * frames[start + i].left * std::sin(phase);
        windowSum += window;
    }
    return 2.0 * std::hypot(re, im) / windowSum;
}

double Decibels(double ratio) {
    return 20.0 * std::log10(ratio);
}

// The images a 22 050 Hz clip leaves when resampled badly, folded below the device's
// Nyquist frequency.
std::vector<double> Images(double tone) {
    std::vector<double> images;
    for (const double image : {22050.0 - tone, 22050.0 + tone, 44100.0 - tone}) {
        images.push_back(image > DEVICE_RATE / 2.0 ? DEVICE_RATE - image : image);
    }
    return images;
}

TEST(SdlDevice, ClipsAtTheToneRateKeepTheirLevelAndLeaveNoImages) {
    constexpr double AMPLITUDE = 0.5;
    for (const double tone : {1000.0, 9000.0}) {
        std::vector<std::int16_t> samples(22050 / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(
                std::lround(AMPLITUDE * 32767.0 * std::sin(2.0 * M_PI * tone * i / 22050.0)));
        }
        const auto clip = AudioClip::FromSamples(std::move(samples), 1, 22050);
        DiskRecording recording(tone < 5000 ? "Sine1k" : "Sine9k");
        {
            AudioVoice voice(recording.Device());
            voice.SetClip(clip);
            voice.Play();
            EXPECT_TRUE(WaitUntilStopped(voice));
        }
        const auto frames = recording.Close();
        const std::size_t start = FirstSound(frames) + DEVICE_RATE / 20;  // past the edges
        constexpr std::size_t COUNT = 16384;
        ASSERT_GE(frames.size(), start + COUNT);
        const double level = Amplitude(frames, start, COUNT, tone);
        EXPECT_NEAR(Decibels(level / AMPLITUDE), 0.0, 0.5) << tone << " Hz";
        for (const double image : Images(tone)) {
            EXPECT_LT(Decibels(Amplitude(frames, start, COUNT, image) / level), -40.0)
                << tone << " Hz leaves an image at " << image << " Hz";
        }
    }
}

TEST(SdlDevice, LoopRepeatsTheClipUntilStopped) {
    // A ramp, so that every pass can be told apart from a held level.
    std::vector<std::int16_t> ramp(480);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<std::int16_t>(1000 + 20 * i);
    }
    const auto clip = AudioClip::FromSamples(ramp, 1, DEVICE_RATE);
    DiskRecording recording("Loop");
    {
        AudioVoice voice(recording.Device());
        voice.SetClip(clip);
        voice.SetLoop(true);
        voice.Play();
        PlayOn(std::chrono::milliseconds(40));  // about 0.4 s of sound, 40 passes
        EXPECT_TRUE(voice.IsPlaying());
        voice.Stop();
        EXPECT_FALSE(voice.IsPlaying());
        PlayOn(std::chrono::milliseconds(20));
    }
    const auto frames = recording.Close();
    const std::size_t start = FirstSound(frames);
    std::size_t end = start;
    while (end < frames.size() && frames[end].left == Level(ramp[(end - start) % ramp.size()])) {
        ++end;
    }
    EXPECT_GE(end - start, 3 * ramp.size()) << "several passes";
    // Then the stop's fade, under the ramp and over within its few milliseconds.
    const auto fadeFrames = static_cast<std::size_t>(Mixer::FADE_SECONDS * DEVICE_RATE);
    std::size_t faded = end;
    while (faded < frames.size() && !frames[faded].Silent()) {
        EXPECT_LT(frames[faded].left, Level(ramp[(faded - start) % ramp.size()]));
        ++faded;
    }
    EXPECT_LE(faded - end, fadeFrames);
    EXPECT_LT(faded, frames.size()) << "the device played on after the stop";
    EXPECT_TRUE(std::all_of(frames.begin() + static_cast<std::ptrdiff_t>(faded), frames.end(),
                            [](Frame f) { return f.Silent(); }))
        << "stopping silences the loop";
}

TEST(SdlDevice, StereoClipsKeepTheirSides) {
    // Samples are interleaved left, right, so these are two equal frames. Different sizes and
    // signs show up swapped or mixed sides.
    const auto clip = AudioClip::FromSamples({4000, -2000, 4000, -2000}, 2, DEVICE_RATE);
    DiskRecording recording("Stereo");
    {
        AudioVoice voice(recording.Device());
        voice.SetClip(clip);
        voice.Play();
        EXPECT_TRUE(WaitUntilStopped(voice));
    }
    const auto frames = recording.Close();
    const std::size_t start = FirstSound(frames);
    // Asserted because the next lines index frames[start], which would be past the end if nothing
    // had sounded.
    ASSERT_EQ(SoundingFrames(frames), 2u);
    EXPECT_EQ(frames[start].left, Level(4000));
    EXPECT_EQ(frames[start].right, Level(-2000));
}

TEST(SdlDevice, VoicesBeyondTheMixerTakeTheOldestAndAllOutliveTheDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) {
            warnings.emplace_back(message);
        }
    });
    auto device = AudioDevice::Open();
    EXPECT_FALSE(device->IsSilent());
    EXPECT_EQ(device->Name(), "dummy");
    const auto clip = MakeBeep(440.0f, 0.05f);
    std::vector<std::unique_ptr<AudioVoice>> voices;
    constexpr int EXTRA = 8;
    for (int i = 0; i < Mixer::MAX_VOICES + EXTRA; ++i) {
        voices.push_back(std::make_unique<AudioVoice>(*device));
        voices.back()->SetClip(clip);
        voices.back()->SetLoop(true);
        voices.back()->Play();
    }
    Log::SetSink({});
    EXPECT_EQ(warnings.size(), 1u) << "one warning, not one per voice";
    for (int i = 0; i < Mixer::MAX_VOICES + EXTRA; ++i) {
        EXPECT_EQ(voices[static_cast<std::size_t>(i)]->IsPlaying(), i >= EXTRA)
            << "the first started are cut: " << i;
    }
    voices.erase(voices.begin(), voices.begin() + EXTRA + 4);  // 4 deleted while playing
    AudioVoice late(*device);                                  // in one of the freed voices
    late.SetClip(clip);
    late.Play();
    EXPECT_TRUE(late.IsPlaying());
    EXPECT_TRUE(WaitUntilStopped(late)) << "played out in real time";
    device.reset();  // the voices keep the output open until they go
    for (const auto& v : voices) {
        EXPECT_TRUE(v->IsPlaying());
        v->Stop();
        EXPECT_FALSE(v->IsPlaying());
    }
}

TEST(SdlDevice, NoDriverFallsBackToSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> warnings;
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) {
            warnings.emplace_back(message);
        }
    });
    auto device = AudioDevice::Open();
    Log::SetSink({});
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(device->Name(), "silent");
    // Asserted because warnings[0] is read next.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("silently"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("no-such-driver"), std::string::npos) << warnings[0];

    AudioVoice voice(*device);
    voice.SetClip(MakeBeep(440.0f, 0.5f));
    voice.Play();
    // The clip lasts half a second. After 0.25 s it still plays, and after 0.75 s in total it is
    // over.
    device->Update(0.25f);
    EXPECT_TRUE(voice.IsPlaying());
    device->Update(0.5f);
    EXPECT_FALSE(voice.IsPlaying());
}

}  // namespace
}  // namespace engine
