/*
 * Gives the rendering tests a headless device, a renderer, render targets and a folder for
 * pictures. The device and renderer are made once before a suite and released after it, and every
 * test is skipped if either could not be made.
 */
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

#include "support/PixelTesting.h"

namespace engine::test {

inline std::filesystem::path OutputDir() {
    return PictureDir("engine_render");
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
        // Released in the reverse order of creation, as the renderer was made from the device.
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
        // A non-fatal check, because fatal assertions cannot be used in a function that returns a
        // value.
        EXPECT_NE(target, nullptr);
        return target;
    }

    static void Save(const Image& image, const std::string& name) {
        EXPECT_TRUE(WritePng(OutputDir() / (name + ".png"), image));
    }

    // Static because the suite hooks are static and each test runs in a new fixture object; inline
    // lets the header define them.
    static inline std::unique_ptr<GraphicsDevice> device;
    static inline std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::test
