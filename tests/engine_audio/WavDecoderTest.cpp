/*
 * Feeds WAV bytes built in memory to the decoder and compares the clip or the error text that
 * comes back. One table of cases pairs a layout with the 16-bit samples it must decode to, a
 * second pairs damaged headers with a fragment of the expected message. The remaining tests cut a
 * file short at each length, go through real files in a temporary folder, and write a clip and
 * load it again. A failure is reported in the same way throughout: a null clip or false, with the
 * reason in the error string.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine_audio/TestFolder.h"
#include "engine_audio/WavBytes.h"

namespace engine {
namespace {

// Lays the values out as they stand in memory, so the int16 value 300 (0x012C) becomes the bytes
// 2C 01, the low-byte-first order that WAV data uses.
template <class T>
std::vector<std::uint8_t> RawBytes(std::initializer_list<T> values) {
    std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), std::data(values), bytes.size());  // the test host is little-endian
    return bytes;
}

// The layout is the input; channels, frequency and samples are what the decoded clip must report.
// The samples are interleaved, so a stereo case lists left and right in turn.
struct DecodeCase {
    const char* name;
    WavLayout layout;
    int channels;
    int frequency;
    std::vector<std::int16_t> samples;
};

class WavDecodeFormats : public testing::TestWithParam<DecodeCase> {};

TEST_P(WavDecodeFormats, GivesSixteenBitSamples) {
    const DecodeCase& c = GetParam();
    std::string error;
    const auto clip = AudioClip::LoadWavFromMemory(WavBytes::Build(c.layout), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.frequency);
    // SDL converts through floats: within one step of the exact 16-bit value.
    ASSERT_EQ(clip->Samples().size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        EXPECT_NEAR(clip->Samples()[i], c.samples[i], 1) << "sample " << i;
    }
    // The integer division turns samples into frames: four stereo samples are 2 frames, so the
    // length is 2 / 44100 s. The case without data gives 0.
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.samples.size() / c.channels) /
                                        static_cast<float>(c.frequency));
}

// GCC 12 warns falsely (-Wmaybe-uninitialized, optimised builds) about destroying the
// vectors of the braced case temporaries; kept out of the instantiation macro so that the
// silencing covers this one function.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
const std::vector<DecodeCase>& DecodeCases() {
    // The expected values follow from scaling to 16 bits. Unsigned 8-bit data is centred on 128,
    // so 255 gives (255 - 128) * 256 = 32512. The 24-bit bytes 00 34 12 are 0x123400, whose upper
    // 16 bits are 0x1234, and the 32-bit value -65536 divided by 65536 is -1. A float of 2.0 lies
    // beyond full scale and stops at 32767. Three samples in two channels make one whole frame, so
    // the third is dropped.
    static const std::vector<DecodeCase> cases{
        DecodeCase{"Unsigned8Bit", {.bits = 8, .data = {0, 128, 255}}, 1, 8000, {-32768, 0, 32512}},
        DecodeCase{"Stereo16Bit",
                   {.channels = 2,
                    .frequency = 44100,
                    .data = RawBytes<std::int16_t>({1, -2, 300, -32768})},
                   2,
                   44100,
                   {1, -2, 300, -32768}},
        DecodeCase{"Pcm24Bit",
                   {.bits = 24, .data = {0x00, 0x00, 0x80, 0xff, 0xff, 0x7f, 0x00, 0x34, 0x12}},
                   1,
                   8000,
                   {-32768, 32767, 0x1234}},
        DecodeCase{"Pcm32Bit",
                   {.bits = 32, .data = RawBytes<std::int32_t>({0x40000000, -65536})},
                   1,
                   8000,
                   {16384, -1}},
        DecodeCase{"Float32ClampedToFullScale",
                   {.formatTag = 3, .bits = 32, .data = RawBytes<float>({0.5f, -1.0f, 2.0f})},
                   1,
                   8000,
                   {16384, -32767, 32767}},
        // The layout sound recorders commonly write.
        DecodeCase{"ExtensibleStereoFloat",
                   {.formatTag = 3,
                    .channels = 2,
                    .frequency = 44100,
                    .bits = 32,
                    .extensible = true,
                    .data = RawBytes<float>({0.5f, -0.5f})},
                   2,
                   44100,
                   {16384, -16384}},
        DecodeCase{"OddChunkBeforeFormatAndLongFmt",
                   {.fmtSize = 18, .oddChunkFirst = true, .data = RawBytes<std::int16_t>({7})},
                   1,
                   8000,
                   {7}},
        DecodeCase{"PartialLastFrameDropped",
                   {.channels = 2, .data = RawBytes<std::int16_t>({1, 2, 3})},
                   2,
                   8000,
                   {1, 2}},
        DecodeCase{"EmptyData", {}, 1, 8000, {}}};
    return cases;
}
#pragma GCC diagnostic pop

INSTANTIATE_TEST_SUITE_P(Wav, WavDecodeFormats, testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct MalformedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* errorPart;
};

// Overwrites bytes of a well-formed file in place, leaving its length as it was. There is no
// bounds check: at + with.size() must stay within the built bytes. A view made from a literal ends
// at the first zero byte, so a patch that contains one needs an explicit length.
std::vector<std::uint8_t> Patched(WavLayout layout, std::size_t at, std::string_view with) {
    auto bytes = WavBytes::Build(layout);
    std::memcpy(bytes.data() + at, with.data(), with.size());
    return bytes;
}

class WavDecodeMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(WavDecodeMalformed, IsAnErrorNotAClip) {
    std::string error;
    EXPECT_EQ(AudioClip::LoadWavFromMemory(GetParam().bytes, &error), nullptr);
    // The table holds fragments of the messages, so the wording around them can change, but each
    // fragment must survive for its case to pass.
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

// Four data bytes in the default layout, which is 16-bit mono, make two samples.
const WavLayout SOME_SOUND{.data = {1, 2, 3, 4}};

// Most cases spoil one property of a layout that would otherwise decode; a block alignment of 3,
// for example, contradicts the 2 bytes of a 16-bit mono frame. The last patch writes the size
// field of the data chunk, at offset 40 behind a 12-byte RIFF header, a 24-byte fmt chunk and the
// 4-byte chunk name. Read low byte first it claims 0xFFFFFFF0 bytes.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavDecodeMalformed,
    testing::Values(
        MalformedCase{"Empty", {}, "too short"},
        MalformedCase{"WrongRiffMagic", Patched(SOME_SOUND, 0, "RIFX"), "not a WAV"},
        MalformedCase{"WrongWaveMagic", Patched(SOME_SOUND, 8, "AVI "), "not a WAV"},
        MalformedCase{"ZeroChannels", WavBytes::Build({.channels = 0, .data = {1, 2}}),
                      "number of channels"},
        MalformedCase{"SixChannels", WavBytes::Build({.channels = 6, .data = {}}),
                      "channel count 6"},
        MalformedCase{"ZeroRate", WavBytes::Build({.frequency = 0, .data = {1, 2}}), "sample rate"},
        MalformedCase{"TwelveBits", WavBytes::Build({.bits = 12, .blockAlign = 2}), "12-bit"},
        MalformedCase{"Adpcm", WavBytes::Build({.formatTag = 2, .bits = 4, .blockAlign = 1}),
                      "ADPCM"},
        MalformedCase{"SixteenBitFloat", WavBytes::Build({.formatTag = 3}), "16-bit IEEE"},
        MalformedCase{"BlockAlignMismatch", WavBytes::Build({.blockAlign = 3}), "block alignment"},
        MalformedCase{"Float64", WavBytes::Build({.formatTag = 3, .bits = 64}), "64-bit"},
        MalformedCase{"FmtTooShort", WavBytes::Build({.fmtSize = 12}), "too small"},
        MalformedCase{"ExtensibleTooShort", WavBytes::Build({.extensible = true, .fmtSize = 24}),
                      "too small"},
        MalformedCase{"NoFmt", WavBytes::Build({.withFmt = false}), "fmt chunk"},
        MalformedCase{"NoData", WavBytes::Build({.withData = false}), "data chunk"},
        // A header that claims far more than the file holds is refused before SDL reserves it.
        MalformedCase{"DataClaimsFourGigabytes", Patched(SOME_SOUND, 40, "\xf0\xff\xff\xff"),
                      "runs past the end"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavDecode, EveryTruncationIsAnError) {
    const auto whole =
        WavBytes::Build({.oddChunkFirst = true, .data = std::vector<std::uint8_t>(64, 9)});
    // Covers each prefix from no bytes up to one byte short of the whole, so the cut also falls
    // inside the RIFF header, the extra leading chunk, the chunk headers and the samples.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string error;
        EXPECT_EQ(AudioClip::LoadWavFromMemory(std::span(whole.data(), size), &error), nullptr)
            << size;
        EXPECT_FALSE(error.empty()) << size;
    }
    // The uncut bytes must decode, or the loop above would prove nothing. Passing null also shows
    // that the error string is optional.
    EXPECT_NE(AudioClip::LoadWavFromMemory(whole, nullptr), nullptr);
}

TEST(WavDecode, ChunkPastTheEndNamesTheChunk) {
    auto bytes = WavBytes::Build(SOME_SOUND);
    // The data chunk still claims 4 bytes while 3 are left.
    bytes.pop_back();
    std::string error;
    EXPECT_EQ(AudioClip::LoadWavFromMemory(bytes, &error), nullptr);
    EXPECT_NE(error.find("'data' runs past the end"), std::string::npos) << error;
}

TEST(WavFile, MissingOrFolderIsAnErrorNamingThePath) {
    TestFolder folder("WavFileMissing");
    // The folder itself exists, so a test for existence alone would not catch it.
    for (const auto& path : {folder.Path() / "nothing.wav", folder.Path()}) {
        std::string error;
        EXPECT_EQ(AudioClip::LoadWav(path, &error), nullptr);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

TEST(WavFile, MalformedFileNamesThePath) {
    TestFolder folder("WavFileMalformed");
    const auto path = folder.Path() / "bad.wav";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // LoadWav opens the file. The text starts with the right RIFF magic but has "not " at offset 8
    // where WAVE belongs.
    std::ofstream(path) << "RIFF....not a wave";
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav(path, &error), nullptr);
    EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
    EXPECT_NE(error.find("not a WAV"), std::string::npos) << error;
}

TEST(WavFile, WriteThenLoadKeepsTheSamples) {
    TestFolder folder("WavRoundTrip");
    const auto clip = AudioClip::FromSamples({0, 1, -1, 32767, -32768, 1234}, 2, 11025);
    ASSERT_NE(clip, nullptr);
    const auto path = folder.Path() / "round.wav";
    std::string error;
    ASSERT_TRUE(WriteWav(*clip, path, &error)) << error;
    const auto loaded = AudioClip::LoadWav(path, &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->Channels(), 2);
    EXPECT_EQ(loaded->Frequency(), 11025);
    // Compared exactly, without the tolerance of one step that the format cases allow: 16-bit
    // samples, both extremes included, must come back unchanged. The copies into vectors are there
    // because std::span has no equality operator.
    EXPECT_EQ(std::vector<std::int16_t>(loaded->Samples().begin(), loaded->Samples().end()),
              std::vector<std::int16_t>(clip->Samples().begin(), clip->Samples().end()));
}

TEST(WavFile, WriteIntoMissingFolderFailsAndLeavesNothing) {
    TestFolder folder("WavWriteFails");
    const auto path = folder.Path() / "no" / "such" / "folder.wav";
    std::string error;
    EXPECT_FALSE(WriteWav(*AudioClip::FromSamples({1}, 1, 8000), path, &error));
    EXPECT_NE(error.find("folder.wav"), std::string::npos) << error;
    // Neither the missing parent folders nor a partial file may appear after the failed write.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(AudioClipSamples, RejectsLayoutsTheMixerCannotPlay) {
    // The first two pairs have a channel count outside one or two, the last two a rate that is not
    // positive.
    for (auto [channels, frequency] : {std::pair{0, 8000}, {3, 8000}, {1, 0}, {2, -5}}) {
        std::string error;
        EXPECT_EQ(AudioClip::FromSamples({1, 2, 3}, channels, frequency, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
