// Reading RIFF/WAVE files into clips. Every size field comes from outside, so each one
// is checked against the bytes actually present before anything is read.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
// An extensible header keeps its real format tag in the first two bytes at SUBFORMAT_OFFSET;
// ParseFormat swaps it in.
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr std::size_t CHUNK_HEADER_SIZE = 8;
constexpr std::size_t FMT_SIZE = 16;
constexpr std::size_t FMT_EXTENSIBLE_SIZE = 40;
constexpr std::size_t SUBFORMAT_OFFSET = 24;

using Bytes = std::span<const std::uint8_t>;

// Little-endian whatever the host's byte order: 0x22 0x56 gives 0x5622, which is 22050. There is
// no range check here, so the caller must know that both bytes exist.
std::uint16_t U16(Bytes b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Each byte is widened before its shift; otherwise a top byte of 128 or more would be shifted into
// the sign bit of an int.
std::uint32_t U32(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Compares exactly four bytes, so the tag must have four characters (hence the space in "fmt ")
// and four bytes must remain at the offset.
bool HasTag(Bytes b, std::size_t at, std::string_view tag) {
    return std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

// A chunk id for messages; ids from damaged files may hold any byte.
std::string PrintableTag(Bytes b, std::size_t at) {
    std::string tag;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(b[at + i]);
        tag += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return tag;
}

// What Decode needs to know about the samples. After ParseFormat succeeds, tag is FORMAT_PCM or
// FORMAT_FLOAT, never FORMAT_EXTENSIBLE.
struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// Returns an error message, or nothing when the format is one we can play.
std::optional<std::string> ParseFormat(Bytes chunk, Format& format) {
    // Must come before the reads below, which reach up to byte 15 of the chunk.
    if (chunk.size() < FMT_SIZE) {
        return "'fmt ' chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
    }
    format.tag = U16(chunk, 0);
    const std::uint16_t channels = U16(chunk, 2);
    const std::uint32_t frequency = U32(chunk, 4);
    const std::uint16_t blockAlign = U16(chunk, 12);
    format.bits = U16(chunk, 14);
    if (format.tag == FORMAT_EXTENSIBLE) {
        if (chunk.size() < FMT_EXTENSIBLE_SIZE) {
            return std::string("extensible 'fmt ' chunk is too short");
        }
        format.tag = U16(chunk, SUBFORMAT_OFFSET);
    }
    if (channels == 0) {
        return std::string("zero channels");
    }
    if (channels > AudioClip::MAX_CHANNELS) {
        return "unsupported channel count " + std::to_string(channels) + " (only mono and stereo)";
    }
    // The upper limit lets the rate be stored as an int without changing its value.
    if (frequency == 0 || frequency > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        return "invalid sample rate " + std::to_string(frequency);
    }
    // These are the combinations DecodeSample handles. Its default branch takes whatever is not 8,
    // 16 or 24 bits as 32, so a new size needs a change in both places.
    const bool pcm = format.tag == FORMAT_PCM && (format.bits == 8 || format.bits == 16 ||
                                                  format.bits == 24 || format.bits == 32);
    const bool floating = format.tag == FORMAT_FLOAT && (format.bits == 32 || format.bits == 64);
    if (!pcm && !floating) {
        return "unsupported sample format (format tag " + std::to_string(format.tag) + ", " +
               std::to_string(format.bits) + " bits)";
    }
    // Decode steps through the data in units of bits / 8 with no gaps, so a frame must be exactly
    // that wide: 16-bit stereo needs a block of 4 bytes.
    if (blockAlign != channels * format.bits / 8) {
        return "block size " + std::to_string(blockAlign) + " does not match " +
               std::to_string(channels) + " channels of " + std::to_string(format.bits) + " bits";
    }
    format.channels = channels;
    format.frequency = static_cast<int>(frequency);
    return std::nullopt;
}

// Maps -1..1 to -32767..32767 and clamps anything louder. NaN is caught first because clamp would
// let it through to lround, which has no meaningful result for it.
std::int16_t FromFloat(double value) {
    if (!(value == value)) {
        return 0;  // NaN
    }
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

std::int16_t DecodeSample(Bytes data, std::size_t at, const Format& format) {
    if (format.tag == FORMAT_FLOAT) {
        if (format.bits == 32) {
            const std::uint32_t raw = U32(data, at);
            float value;
            // Copies the bit pattern into the float; a cast would convert the integer's value
            // instead.
            std::memcpy(&value, &raw, sizeof value);
            return FromFloat(value);
        }
        const std::uint64_t raw = static_cast<std::uint64_t>(U32(data, at)) |
                                  static_cast<std::uint64_t>(U32(data, at + 4)) << 32;
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return FromFloat(value);
    }
    // Integer PCM: 8-bit is unsigned, wider sizes are signed; keep the top 16 bits.
    switch (format.bits) {
        case 8:
            // Moves the midpoint 128 to 0 and scales up: 0 becomes -32768 and 255 becomes 32512.
            return static_cast<std::int16_t>((data[at] - 128) * 256);
        case 16:
            return static_cast<std::int16_t>(U16(data, at));
        case 24:
            // The lowest byte comes first, so skipping it leaves the top 16 bits; the 32-bit case
            // skips two.
            return static_cast<std::int16_t>(U16(data, at + 1));
        default:
            return static_cast<std::int16_t>(U16(data, at + 2));
    }
}

// Walks the chunks after the 12-byte header until it has both the format and the data, then
// converts every sample to 16 bits. Unknown chunks are skipped by their size.
std::shared_ptr<AudioClip> Decode(Bytes bytes, std::string& error) {
    if (bytes.size() < 12) {
        error = "too short for a WAV file (" + std::to_string(bytes.size()) + " bytes)";
        return nullptr;
    }
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    std::optional<Format> format;
    std::optional<Bytes> data;
    std::size_t at = 12;
    // The position is capped at the file size at the end of each pass, so this subtraction can't
    // wrap. The loop stops once both chunks are found, so whatever follows them is not examined.
    while ((!format || !data) && bytes.size() - at >= CHUNK_HEADER_SIZE) {
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + CHUNK_HEADER_SIZE;
        // Compared with what is left rather than added to the position, so a huge declared size
        // can't overflow the sum.
        if (size > bytes.size() - body) {
            error = "chunk '" + PrintableTag(bytes, at) + "' runs past the end of the file (" +
                    std::to_string(size) + " bytes declared, " +
                    std::to_string(bytes.size() - body) + " present)";
            return nullptr;
        }
        const Bytes chunk = bytes.subspan(body, size);
        // The first chunk of each kind counts and later ones are passed over. Data may come before
        // the format, since decoding waits until both are known.
        if (HasTag(bytes, at, "fmt ") && !format) {
            Format parsed;
            if (auto problem = ParseFormat(chunk, parsed)) {
                error = *problem;
                return nullptr;
            }
            format = parsed;
        } else if (HasTag(bytes, at, "data") && !data) {
            data = chunk;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is harmless.
        at = std::min(bytes.size(), body + size + (size & 1));
    }
    if (!format) {
        error = "no 'fmt ' chunk";
        return nullptr;
    }
    if (!data) {
        error = "no 'data' chunk";
        return nullptr;
    }
    const std::size_t sampleBytes = static_cast<std::size_t>(format->bits / 8);
    // Rounds down, so a trailing partial sample is dropped: 7 bytes of 16-bit data give 3 samples.
    const std::size_t count = data->size() / sampleBytes;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = DecodeSample(*data, i * sampleBytes, *format);
    }
    return AudioClip::FromSamples(std::move(samples), format->channels, format->frequency, &error);
}

}  // namespace

// The caller's error string is written on failure only, and a null pointer is accepted.
std::shared_ptr<AudioClip> AudioClip::LoadWavFromMemory(std::span<const std::uint8_t> bytes,
                                                        std::string* error) {
    std::string problem;
    auto clip = Decode(bytes, problem);
    if (!clip && error) {
        *error = std::move(problem);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path,
                                              std::string* error) {
    // Adds the file name to the message and returns null, so each failure below is a single
    // return.
    auto fail = [&](const std::string& message) -> std::shared_ptr<AudioClip> {
        if (error) {
            *error = "sound file '" + path.string() + "': " + message;
        }
        return nullptr;
    };
    std::error_code code;
    // Asked first because some platforms let a folder be opened as a stream. With the error code
    // overload a missing path doesn't throw; it goes on to the open failure below.
    if (std::filesystem::is_directory(path, code)) {
        return fail("is a folder");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail(std::string("cannot open: ") + std::strerror(errno));
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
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
