#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/Font.h"

namespace engine {
namespace {

std::filesystem::path FontPath() {
    return std::filesystem::path(PW_SOURCE_CONTENT_DIR) / Font::DEFAULT_FONT_PATH;
}

int CoveredPixels(const Image& image, int fromX, int toX) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = fromX; x < toX; ++x) {
            count += image.At(x, y).a > 0 ? 1 : 0;
        }
    }
    return count;
}

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = Font::Load(FontPath(), 24);
        ASSERT_NE(font, nullptr) << FontPath();
    }
    std::unique_ptr<Font> font;
};

TEST_F(FontTest, RasterizedTextIsWhiteWithCoverageAlphaAtItsMeasuredSize) {
    const TextSize size = font->Measure("Level 12");
    EXPECT_GT(size.width, 60);
    EXPECT_GE(size.height, 24);
    const Image image = font->Rasterize("Level 12");
    EXPECT_EQ(image.width, size.width);
    EXPECT_EQ(image.height, size.height);
    EXPECT_GT(CoveredPixels(image, 0, image.width), 100);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba8 p = image.At(x, y);
            ASSERT_EQ(p.r & p.g & p.b, 255);
        }
    }
}

TEST_F(FontTest, LinesStackByLineHeightAndAlign) {
    const TextSize one = font->Measure("WWWW");
    const TextSize two = font->Measure("WWWW\ni");
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, one.height + font->LineHeight());

    // The short second line sits left, in the middle or right of the long one.
    const Image left = font->Rasterize("WWWW\ni", TextAlignment::Left);
    const Image right = font->Rasterize("WWWW\ni", TextAlignment::Right);
    auto bottomHalfCoverage = [&](const Image& image, int fromX, int toX) {
        int count = 0;
        for (int y = one.height; y < image.height; ++y) {
            for (int x = fromX; x < toX; ++x) {
                count += image.At(x, y).a > 0 ? 1 : 0;
            }
        }
        return count;
    };
    const int half = two.width / 2;
    EXPECT_GT(bottomHalfCoverage(left, 0, half), 0);
    EXPECT_EQ(bottomHalfCoverage(left, half, two.width), 0);
    EXPECT_EQ(bottomHalfCoverage(right, 0, half), 0);
    EXPECT_GT(bottomHalfCoverage(right, half, two.width), 0);
}

TEST_F(FontTest, EmptyTextIsOneLineHighAndBlank) {
    EXPECT_EQ(font->Measure("").width, 0);
    const Image image = font->Rasterize("");
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(CoveredPixels(image, 0, image.width), 0);
}

TEST_F(FontTest, Utf8TextDraws) {
    EXPECT_GT(CoveredPixels(font->Rasterize("Üben – ñ ✓"), 0, font->Measure("Üben – ñ ✓").width),
              50);
}

TEST(FontLoad, MissingFileOrBadSizeIsNull) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 20), nullptr);
    EXPECT_EQ(Font::Load(FontPath(), 0), nullptr);
}

}  // namespace
}  // namespace engine
