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

// A PNG signature and header that claim a picture of the given size (no pixel data).
inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((value >> shift) & 0xff);
        }
    }
    png += std::string("\x08\x06\0\0\0", 5);  // 8 bits, RGBA
    png += std::string(4, '\0');              // CRC (not checked)
    return png;
}

}  // namespace testing_support
