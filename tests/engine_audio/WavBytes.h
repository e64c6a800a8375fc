/*
 * Builds the bytes of a WAV file in memory from a WavLayout, whose defaults describe a plain
 * 16-bit mono file. Build writes the RIFF header, then the optional extra chunk, the format chunk
 * and the data chunk, and fills in the total size last. Values in the layout are written as given
 * and not checked against each other.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Hand-built WAV files for the decoder tests, so each field can be set wrong on purpose.
struct WavLayout {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t frequency = 8000;
    std::uint16_t bits = 16;
    // Any value from 0 up is written as it stands, so a wrong block size can be asked for, zero
    // included.
    int blockAlign = -1;        // -1: channels * bits / 8
    bool extensible = false;    // formatTag goes into the extensible sub-format
    // A smaller size cuts the fields off at the end, and a larger one adds zero bytes.
    std::uint32_t fmtSize = 0;  // 0: the size the layout needs
    bool withFmt = true;
    bool withData = true;
    bool oddChunkFirst = false;  // an odd-sized chunk in front, to test padding
    std::vector<std::uint8_t> data = {};
};

class WavBytes {
  public:
    static std::vector<std::uint8_t> Build(const WavLayout& layout) {
        WavBytes out;
        out.Tag("RIFF");
        out.U32(0);  // patched below
        out.Tag("WAVE");
        if (layout.oddChunkFirst) {
            out.Tag("LIST");
            out.U32(3);
            // The chunk says 3 bytes but takes up 4, as chunks start at even offsets. A reader
            // that skips only 3 would look for the next tag one byte early.
            out.bytes.insert(out.bytes.end(), {'a', 'b', 'c', 0});
        }
        if (layout.withFmt) {
            out.Format(layout);
        }
        if (layout.withData) {
            out.Tag("data");
            out.U32(static_cast<std::uint32_t>(layout.data.size()));
            out.bytes.insert(out.bytes.end(), layout.data.begin(), layout.data.end());
        }
        // The RIFF size leaves out the tag and the size field itself. A default layout with 4 data
        // bytes is 48 bytes long and stores 40.
        const auto riffSize = static_cast<std::uint32_t>(out.bytes.size() - 8);
        for (int i = 0; i < 4; ++i) {
            out.bytes[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
        }
        return out.bytes;
    }

  private:
    void Tag(std::string_view tag) { bytes.insert(bytes.end(), tag.begin(), tag.end()); }
    // Shifts write the low byte first on any host, so 0x1234 becomes 34 12.
    void U16(std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Format(const WavLayout& layout) {
        const std::uint32_t needed = layout.extensible ? 40 : 16;
        const std::uint32_t size = layout.fmtSize ? layout.fmtSize : needed;
        const auto blockAlign = static_cast<std::uint16_t>(
            layout.blockAlign >= 0 ? layout.blockAlign : layout.channels * layout.bits / 8);
        // Built apart from the file so that it can be cut or padded to the wanted size before it
        // is added.
        WavBytes fmt;
        fmt.U16(layout.extensible ? 0xFFFE : layout.formatTag);
        fmt.U16(layout.channels);
        fmt.U32(layout.frequency);
        fmt.U32(layout.frequency * blockAlign);
        fmt.U16(blockAlign);
        fmt.U16(layout.bits);
        if (layout.extensible) {
            // The bytes that follow this field: 2 + 4 + 16 = 22. With the 16 before it and its own
            // 2 they make the 40 needed above.
            fmt.U16(22);
            fmt.U16(layout.bits);
            fmt.U32(layout.channels == 2 ? 3 : 4);  // channel mask
            fmt.U16(layout.formatTag);              // the sub-format GUID starts with the tag
            const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            fmt.bytes.insert(fmt.bytes.end(), rest, rest + 14);
        }
        fmt.bytes.resize(size, 0);
        Tag("fmt ");
        U32(size);
        bytes.insert(bytes.end(), fmt.bytes.begin(), fmt.bytes.end());
        if (size & 1) {
            bytes.push_back(0);
        }
    }

    std::vector<std::uint8_t> bytes;
};
