#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

// A prefab whose root has children nested `depth` deep.
inline std::string NestedPrefab(int depth) {
    std::string text = R"({"root": {"name": "R")";
    for (int i = 0; i < depth; ++i) {
        text += R"(, "children": [{"name": "C")";
    }
    for (int i = 0; i < depth; ++i) {
        text += "}]";
    }
    return text + "}}";
}

// A scene whose one root has children nested `depth` deep.
inline std::string NestedScene(int depth) {
    std::string text = R"({"roots": [{"name": "R")";
    for (int i = 0; i < depth; ++i) {
        text += R"(, "children": [{"name": "C")";
    }
    for (int i = 0; i < depth; ++i) {
        text += "}]";
    }
    return text + "}]}";
}

// PNG's chunk checksum (CRC-32, as zlib's crc32).
inline std::uint32_t PngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline std::string BigEndian32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
    return out;
}

// One PNG chunk with its length and a correct checksum.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data +
           BigEndian32(PngCrc(type + data));
}

// A PNG signature and header that claim a picture of the given size (no pixel data).
inline std::string PngHeader(std::uint32_t width, std::uint32_t height, int bitDepth = 8,
                             int colorType = 6) {
    const std::string header = BigEndian32(width) + BigEndian32(height) +
                               static_cast<char>(bitDepth) + static_cast<char>(colorType) +
                               std::string(3, '\0');
    return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header);
}

}  // namespace testing_support
