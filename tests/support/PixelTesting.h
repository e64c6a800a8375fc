#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace engine::test {

// Where an area's tests leave their pictures for a look: PW_TEST_TMP/<area>.
inline std::filesystem::path PictureDir(std::string_view area) {
    const char* tmp = std::getenv("PW_TEST_TMP");
    std::filesystem::path dir = (tmp != nullptr && tmp[0] != '\0')
                                    ? std::filesystem::path(tmp)
                                    : std::filesystem::temp_directory_path();
    dir /= area;
    std::filesystem::create_directories(dir);
    return dir;
}

// Pixel at x from the left and y from the bottom (the drawing APIs' origin).
inline Rgba8 PixelFromBottom(const Image& image, int x, int y) {
    return image.At(x, image.height - 1 - y);
}

inline Rgba8 ToRgba8(const Color& c) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Each of red, green and blue within tolerance.
MATCHER_P2(NearRgb, expected, tolerance, "") {
    const Rgba8& actual = arg;
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    *result_listener << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                     << ", " << int(actual.a) << ")";
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b);
}

// Every channel, alpha included, within tolerance.
MATCHER_P2(NearColor, expected, tolerance, "") {
    const Rgba8& actual = arg;
    *result_listener << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                     << ", " << int(actual.a) << ")";
    return std::abs(int(actual.r) - int(expected.r)) <= tolerance &&
           std::abs(int(actual.g) - int(expected.g)) <= tolerance &&
           std::abs(int(actual.b) - int(expected.b)) <= tolerance &&
           std::abs(int(actual.a) - int(expected.a)) <= tolerance;
}

}  // namespace engine::test
