// The picture decoder on small PNGs built here byte by byte: every colour layout the files
// may use comes out as RGBA, and damaged or hostile files are refused before they cost
// anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ImageDecode.h"
#include "support/DamagedFiles.h"

namespace assets_test {
namespace {

using testing_support::BigEndian32;
using testing_support::PngChunk;
using testing_support::PngHeader;

// A zlib stream of one stored (uncompressed) block.
std::string Stored(const std::string& raw) {
    std::string out("\x78\x01\x01", 3);
    const auto size = static_cast<std::uint16_t>(raw.size());
    out += static_cast<char>(size & 0xff);
    out += static_cast<char>(size >> 8);
    out += static_cast<char>(~size & 0xff);
    out += static_cast<char>((~size >> 8) & 0xff);
    out += raw;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return out + BigEndian32((b << 16) | a);
}

struct Layout {
    std::uint32_t width;
    std::uint32_t height;
    int bitDepth;
    int colorType;
    std::string extraChunks;  // between the header and the data
};

// Each row of `rows` is the row's bytes without its filter byte (filter 0 is added).
std::string Png(const Layout& layout, const std::vector<std::string>& rows) {
    std::string raw;
    for (const std::string& row : rows) {
        raw += '\0' + row;
    }
    return PngHeader(layout.width, layout.height, layout.bitDepth, layout.colorType) +
           layout.extraChunks + PngChunk("IDAT", Stored(raw)) + PngChunk("IEND", "");
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct GoodCase {
    const char* name;
    std::string png;
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

class PictureDecode : public testing::TestWithParam<GoodCase> {};

TEST_P(PictureDecode, GivesRgbaRowsFromTheTop) {
    const GoodCase& c = GetParam();
    std::string error;
    const auto pixels = engine::DecodeImagePixels(Bytes(c.png), error);
    ASSERT_TRUE(pixels.has_value()) << error;
    EXPECT_EQ(pixels->width, c.width);
    EXPECT_EQ(pixels->height, c.height);
    EXPECT_EQ(pixels->rgba, c.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureDecode,
    testing::Values(
        GoodCase{"Rgba8",
                 Png({2, 1, 8, 6, ""}, {std::string("\x10\x20\x30\x40\xff\x00\x80\x01", 8)}),
                 2,
                 1,
                 {0x10, 0x20, 0x30, 0x40, 0xff, 0x00, 0x80, 0x01}},
        GoodCase{"TwoRowsKeepTheirOrder",
                 Png({1, 2, 8, 0, ""}, {"\x05", "\x09"}),
                 1,
                 2,
                 {5, 5, 5, 255, 9, 9, 9, 255}},
        GoodCase{"Gray8IsOpaque",
                 Png({2, 1, 8, 0, ""}, {std::string("\x00\xc8", 2)}),
                 2,
                 1,
                 {0, 0, 0, 255, 200, 200, 200, 255}},
        GoodCase{"PaletteWithTransparency",
                 Png({2, 1, 8, 3,
                      PngChunk("PLTE", "\x01\x02\x03\x04\x05\x06") + PngChunk("tRNS", "\x80")},
                     {std::string("\x00\x01", 2)}),
                 2,
                 1,
                 {1, 2, 3, 128, 4, 5, 6, 255}},
        GoodCase{"Rgb16KeepsTheHighByte",
                 Png({1, 1, 16, 2, ""}, {std::string("\x12\x00\x34\x00\xab\x00", 6)}),
                 1,
                 1,
                 {0x12, 0x34, 0xab, 255}},
        // Past the chunk limit: skipped, not held, and the picture still reads.
        GoodCase{
            "HugeTextChunkIsSkipped",
            Png({1, 1, 8, 0,
                 PngChunk("tEXt", "Comment" + std::string(1, '\0') + std::string(2 << 20, 'x'))},
                {"\x07"}),
            1,
            1,
            {7, 7, 7, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string png;
    std::vector<std::string> messageParts;
};

std::string WithDamagedChecksum() {
    std::string png = Png({1, 1, 8, 0, ""}, {"\x07"});
    png[29] ^= 0x01;  // the header chunk's checksum
    return png;
}

// A data chunk that claims a gigabyte in a file of a few dozen bytes: refused without
// reserving room for what it claims.
std::string WithHugeDataLength() {
    return PngHeader(4, 4) + BigEndian32(0x40000000) + "IDAT" + std::string(16, '\0');
}

class DamagedPicture : public testing::TestWithParam<BadCase> {};

TEST_P(DamagedPicture, IsRefusedWithAReason) {
    const BadCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(engine::DecodeImagePixels(Bytes(c.png), error).has_value());
    for (const std::string& part : c.messageParts) {
        EXPECT_NE(error.find(part), std::string::npos) << "'" << part << "' not in: " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPicture,
    testing::Values(
        BadCase{"Empty", "", {"empty"}}, BadCase{"NotAPng", "GIF89a....", {"cannot decode"}},
        BadCase{"DamagedChecksum", WithDamagedChecksum(), {"cannot decode"}},
        BadCase{"HugeDataLength", WithHugeDataLength(), {"cannot decode"}},
        BadCase{"CutShort", Png({2, 2, 8, 6, ""}, {std::string(8, 'x')}), {"cannot decode"}},
        BadCase{"WiderThanTheCap", PngHeader(4097, 1), {"4097x1", "larger than 4096"}},
        BadCase{"TallerThanTheCap", PngHeader(1, 1u << 30), {"larger than 4096"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace assets_test
