// Reading RIFF/WAVE files into clips with SDL's WAVE reader, then SDL's converter to 16-bit.
// Before SDL sees the bytes, every chunk's declared size is checked against the bytes
// present, so that a damaged header cannot make SDL reserve what the file does not hold.
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t CHUNK_HEADER_SIZE = 8;
// Far beyond any sound effect: a minute of 48 kHz stereo is 11 MB.
constexpr std::uintmax_t MAX_WAV_BYTES = 256u << 20;

using Bytes = std::span<const std::uint8_t>;

// Reads a little-endian value whatever the host's byte order: bytes 10 27 00 00 give 10000. Each
// byte is widened to unsigned before shifting, since a high byte shifted by 24 would not fit an
// int. The caller must make sure four bytes are there.
std::uint32_t U32(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Compares exactly four bytes, so the tag must have four characters and the caller must have
// checked the range.
bool HasTag(Bytes b, std::size_t at, std::string_view tag) {
    return std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

// A chunk id for messages; ids from damaged files may hold any byte.
std::string PrintableTag(Bytes b, std::size_t at) {
    std::string tag;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(b[at + i]);
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not.
        tag += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return tag;
}

// Empty when the RIFF header and every chunk header fit the bytes.
std::string CheckChunks(Bytes bytes) {
    // Twelve bytes hold the RIFF tag, its size field and the WAVE tag; the tag tests below read up
    // to there.
    if (bytes.size() < 12) {
        return "too short for a WAV file (" + std::to_string(bytes.size()) + " bytes)";
    }
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) {
        return "not a WAV file (no RIFF/WAVE header)";
    }
    if (bytes.size() > MAX_WAV_BYTES) {
        return "too large for a sound (" + std::to_string(bytes.size()) + " bytes)";
    }
    std::size_t at = 12;
    // The position never passes the end, so the unsigned subtraction cannot wrap. A 5-byte chunk
    // at 12 has its body at 20 and moves the position to 26, pad byte included.
    while (bytes.size() - at >= CHUNK_HEADER_SIZE) {
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + CHUNK_HEADER_SIZE;
        // Compared with what is left rather than by adding size to body, a sum that could wrap
        // where size_t has 32 bits.
        if (size > bytes.size() - body) {
            return "chunk '" + PrintableTag(bytes, at) + "' runs past the end of the file (" +
                   std::to_string(size) + " bytes declared, " +
                   std::to_string(bytes.size() - body) + " present)";
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is harmless.
        at = std::min(bytes.size(), body + size + (size & 1));
    }
    // Here 1 to 7 bytes are left over, too few for a header.
    if (at != bytes.size()) {
        return "the file ends inside a chunk header";
    }
    return {};
}

struct WavFree {
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

// Shared by both loaders: checks the chunks, lets SDL parse them, converts the samples to native
// 16-bit and builds the clip. Channel count and rate stay as in the file.
std::shared_ptr<AudioClip> Decode(Bytes bytes, std::string& error) {
    error = CheckChunks(bytes);
    if (!error.empty()) {
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    // The MAX_WAV_BYTES limit in CheckChunks makes the cast to int fit. SDL reads straight from
    // the caller's bytes, which must stay alive until loading is done.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 tells SDL to close the source itself, on failure too.
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &raw, &length)) {
        error = std::string("cannot read the sound (") + SDL_GetError() + ")";
        return nullptr;
    }
    const std::unique_ptr<Uint8, WavFree> audio(raw);
    if (spec.channels < 1 || spec.channels > AudioClip::MAX_CHANNELS) {
        error = "unsupported channel count " + std::to_string(spec.channels) +
                " (only mono and stereo)";
        return nullptr;
    }
    // Also the divisor below, which the channel check keeps from being zero through the channel
    // count. For 16-bit stereo it is 4, so 103 bytes are cut to 100.
    const std::size_t frameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    length -= static_cast<Uint32>(length % frameBytes);  // a partial last frame is dropped
    if (length == 0) {
        return AudioClip::FromSamples({}, spec.channels, spec.freq, &error);
    }
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          spec.channels, spec.freq) < 0) {
        error = std::string("cannot convert the sound (") + SDL_GetError() + ")";
        return nullptr;
    }
    convert.len = static_cast<int>(length);
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
    // times the input; 8-bit input, for instance, doubles in size.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(work.data(), audio.get(), length);
    convert.buf = work.data();
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        error = std::string("cannot convert the sound (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL_ConvertAudio fills in len_cvt; when no conversion was needed the buffer already holds
    // 16-bit samples and len applies.
    const auto converted = static_cast<std::size_t>(convert.needed ? convert.len_cvt : convert.len);
    std::vector<std::int16_t> samples(converted / sizeof(std::int16_t));
    // Copied bytewise because the work buffer is an array of bytes, not of 16-bit objects.
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return AudioClip::FromSamples(std::move(samples), spec.channels, spec.freq, &error);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::span<const std::uint8_t> bytes,
                                                        std::string* error) {
    std::string problem;
    auto clip = Decode(bytes, problem);
    // The caller's error string is written only on failure; after a success it keeps its old
    // content.
    if (!clip && error) {
        *error = std::move(problem);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path,
                                              std::string* error) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<AudioClip> {
        if (error) {
            *error = "sound file '" + path.string() + "': " + message;
        }
        return nullptr;
    };
    std::error_code code;
    // Tested first because some platforms let a folder be opened like a file. The error_code form
    // does not throw, and a missing path falls through to the open failure below.
    if (std::filesystem::is_directory(path, code)) {
        return fail("is a folder");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail(std::string("cannot open: ") + std::strerror(errno));
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad()) {
        return fail("read failed");
    }
    std::string problem;
    auto clip = Decode(bytes, problem);
    return clip ? clip : fail(problem);
}

}  // namespace engine
