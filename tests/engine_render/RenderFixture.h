#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine::test {

// Where tests leave their pictures for a look.
inline std::filesystem::path OutputDir() {
    const char* tmp = std::getenv("PW_TEST_TMP");
    std::filesystem::path dir = (tmp != nullptr && tmp[0] != '\0')
                                    ? std::filesystem::path(tmp)
                                    : std::filesystem::temp_directory_path();
    dir /= "engine_render";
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

MATCHER_P2(NearColor, expected, tolerance, "") {
    const Rgba8& actual = arg;
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    *result_listener << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                     << ", " << int(actual.a) << ")";
    return close(actual.r, expected.r) && close(actual.g, expected.g) &&
           close(actual.b, expected.b) && close(actual.a, expected.a);
}

// One headless device and renderer shared by a test suite: making a GL context costs
// more than the tests themselves.
class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        device = GraphicsDevice::CreateHeadless();
        if (device) {
            renderer = Renderer::Create(*device);
        }
    }
    static void TearDownTestSuite() {
        renderer.reset();
        device.reset();
    }
    void SetUp() override {
        if (!device || !renderer) {
            GTEST_SKIP() << "no OpenGL 3.3 context here (see the logged error)";
        }
    }

    std::unique_ptr<RenderTarget> MakeTarget(int width, int height) {
        auto target = RenderTarget::Create(*device, width, height);
        EXPECT_NE(target, nullptr);
        return target;
    }

    static void Save(const Image& image, const std::string& name) {
        EXPECT_TRUE(WritePng(OutputDir() / (name + ".png"), image));
    }

    static inline std::unique_ptr<GraphicsDevice> device;
    static inline std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::test
