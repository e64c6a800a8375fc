/*
 * Turns a clip into WAV bytes and stores them on disk. EncodeWav builds the complete file in
 * memory with the Put helpers, which only append, so the order of the calls is the file layout.
 * WriteWav then saves that buffer under a temporary name and renames it over the target.
 */
#include "engine/audio/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// Low byte first, as WAV requires: 0x1234 is stored as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
    constexpr std::uint16_t BITS = 16;
    const auto samples = clip.Samples();
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const auto blockAlign = static_cast<std::uint16_t>(channels * BITS / 8);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts everything after this field: the 44 header bytes less the first 8, plus the samples.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(clip.Frequency()));
    // Bytes per second: 22050 Hz mono at 2 bytes per frame gives 44100.
    Put32(out, static_cast<std::uint32_t>(clip.Frequency()) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, BITS);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (std::int16_t sample : samples) {
        Put16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path, std::string* error) {
    const auto bytes = EncodeWav(clip);
    // Write beside the target and rename, so a failed write never leaves half a file.
    std::filesystem::path temporary = path;
    // Appends to the whole name, so beep.wav becomes beep.wav.tmp in the same folder.
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (file) {
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            // Closing flushes the buffer, so a late failure such as a full disk shows in the check
            // below.
            file.close();
        }
        if (!file) {
            // Saved before the removal, which may overwrite errno.
            const int code = errno;
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            if (error) {
                *error = "cannot write '" + path.string() + "': " + std::strerror(code);
            }
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        // A separate code, so a failed removal doesn't replace the rename error being reported.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        if (error) {
            *error = "cannot write '" + path.string() + "': " + code.message();
        }
        return false;
    }
    return true;
}

}  // namespace engine
