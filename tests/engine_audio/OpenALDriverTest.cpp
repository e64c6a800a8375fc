// OpenAL Soft reads its driver choice once per process, so every case here runs in a
// fresh copy of this program (a gtest child process in "threadsafe" style) with the
// driver set before anything touches OpenAL.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/ToneGenerator.h"
#include "engine/core/Log.h"
#include "engine_audio/TestFolder.h"

namespace engine {
namespace {

// Runs only in the child process. It gathers the failures raised by body, prints them to stderr
// and turns them into the exit code, the one result that the parent checks.
[[noreturn]] void RunChild(const char* drivers, const std::function<void()>& body) {
    setenv("ALSOFT_DRIVERS", drivers, 1);
    testing::TestPartResultArray results;
    {
        // The inner scope puts the normal reporter back before the results are read. Only failures
        // raised on this thread are gathered, so body should make its checks here and not on a
        // thread of its own.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    int failures = 0;
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        if (result.failed()) {
            ++failures;
            std::fprintf(stderr, "%s:%d: %s\n", result.file_name(), result.line_number(),
                         result.message());
        }
    }
    // _Exit ends the process without flushing stdio or running static destructors, so the messages
    // have to be pushed out first.
    std::fflush(nullptr);
    std::_Exit(failures == 0 ? 0 : 1);
}

// Runs body in a child process with ALSOFT_DRIVERS set; the child's failures fail the test.
void RunWithDriver(const char* drivers, const std::function<void()>& body) {
    // In this style the child starts the program anew and runs the test from its beginning up to
    // EXPECT_EXIT. Whatever a test does before calling RunWithDriver therefore happens in both
    // processes, but body runs in the child alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunChild(drivers, body), testing::ExitedWithCode(0), "");
}

// Real drivers play in real time; wait for the voice to finish, at most two seconds.
bool WaitUntilStopped(const AudioVoice& voice) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (voice.IsPlaying()) {
        // Giving up with false makes a stuck voice fail the caller's check instead of hanging the
        // child.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int Peak(const AudioClip& clip) {
    int peak = 0;
    for (std::int16_t sample : clip.Samples()) {
        // Widened to int because the magnitude of -32768 does not fit in 16 bits. A clip without
        // samples gives 0.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

TEST(OpenALDriver, WaveDriverRecordsWhatWasPlayed) {
    TestFolder folder("WaveDriver");
    const auto recording = folder.Path() / "out.wav";
    const auto config = folder.Path() / "alsoft.conf";
    // The temporary stream is closed at the end of this statement, so the settings are fully
    // written before OpenAL reads them.
    std::ofstream(config) << "[wave]\nfile = " << recording.string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    RunWithDriver("wave", [&] {
        {
            auto device = AudioDevice::Open();
            EXPECT_FALSE(device->IsSilent());
            // Declared after the device, so it is destroyed first when the block ends.
            AudioVoice voice(*device);
            voice.SetClip(MakeBeep(440.0f, 0.2f, 0.8f));
            voice.Play();
            EXPECT_TRUE(voice.IsPlaying());
            EXPECT_TRUE(WaitUntilStopped(voice));
        }  // closing the device completes the file
        std::string error;
        const auto recorded = AudioClip::LoadWav(recording, &error);
        ASSERT_NE(recorded, nullptr) << error;
        EXPECT_GE(recorded->Length(), 0.2f);
        // 32767 / 4 is 8191, a quarter of full scale: enough to tell a tone from silence without
        // fixing the exact gain.
        EXPECT_GT(Peak(*recorded), 32767 / 4);
    });
}

TEST(OpenALDriver, NullDriverPlaysStopsAndLoops) {
    RunWithDriver("null", [&] {
        auto device = AudioDevice::Open();
        EXPECT_FALSE(device->IsSilent());
        const auto clip = MakeBeep(660.0f, 0.05f);
        AudioVoice voice(*device);
        voice.SetClip(clip);
        voice.Play();
        EXPECT_TRUE(voice.IsPlaying());
        EXPECT_TRUE(WaitUntilStopped(voice));

        voice.SetLoop(true);
        voice.Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // three passes
        EXPECT_TRUE(voice.IsPlaying());
        // Turning the loop off must let the running pass play out; otherwise the wait below would
        // time out.
        voice.SetLoop(false);
        EXPECT_TRUE(WaitUntilStopped(voice));

        // With looping on, the voice cannot end by itself, so the check after Stop shows the
        // effect of Stop alone.
        voice.SetLoop(true);
        voice.Play();
        voice.Stop();
        EXPECT_FALSE(voice.IsPlaying());
    });
}

TEST(OpenALDriver, MoreVoicesThanSourcesAllPlay) {
    RunWithDriver("null", [&] {
        auto device = AudioDevice::Open();
        const auto clip = MakeBeep(440.0f, 0.05f);
        std::vector<std::unique_ptr<AudioVoice>> voices;
        for (int i = 0; i < 300; ++i) {  // OpenAL Soft gives 256 sources
            voices.push_back(std::make_unique<AudioVoice>(*device));
            voices.back()->SetClip(clip);
            // Looping keeps the 0.05 s clips going, so that all 300 voices can still be found
            // playing after the last one has started.
            voices.back()->SetLoop(true);
            voices.back()->Play();
        }
        for (const auto& v : voices) {
            EXPECT_TRUE(v->IsPlaying());
        }
        // Leaves 200 voices, fewer than the 256 sources, so the next voice can have a real one.
        voices.erase(voices.begin(), voices.begin() + 100);  // deleted while playing
        AudioVoice late(*device);                            // gets one of the freed sources
        late.SetClip(clip);
        // This voice does not loop, so reaching its end shows that it was really played.
        late.Play();
        EXPECT_TRUE(WaitUntilStopped(late));
        device.reset();  // the voices keep the output open until they go
        for (const auto& v : voices) {
            EXPECT_TRUE(v->IsPlaying());
            v->Stop();
            EXPECT_FALSE(v->IsPlaying());
        }
    });
}

TEST(OpenALDriver, NoDeviceFallsBackToSilence) {
    RunWithDriver("no-such-driver", [&] {
        std::vector<std::string> warnings;
        // The sink refers to the local list, so it is taken out again as soon as the device has
        // been opened.
        Log::SetSink([&](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) {
                warnings.emplace_back(message);
            }
        });
        auto device = AudioDevice::Open();
        Log::SetSink({});
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->IsSilent());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("silently"), std::string::npos) << warnings[0];

        AudioVoice voice(*device);
        voice.SetClip(MakeBeep(440.0f, 0.5f));
        voice.Play();
        // A silent device moves only with Update, so no sleeping is needed: after 0.25 s the 0.5 s
        // beep is half done, and the next call brings the total to 0.75 s, past its end.
        device->Update(0.25f);
        EXPECT_TRUE(voice.IsPlaying());
        device->Update(0.5f);
        EXPECT_FALSE(voice.IsPlaying());
    });
}

}  // namespace
}  // namespace engine
