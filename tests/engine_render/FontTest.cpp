/*
 * Checks loading, measuring and drawing of text with the two fonts from the source content folder.
 * Most tests compare the measured size with the picture, or two pictures with each other, by their
 * alpha values, since the colour is white throughout and only coverage varies. The layout tests
 * pin down kerning, rounding and line heights at given pixel sizes, because existing layouts
 * depend on them. The last tests feed in bad sizes and broken files, where a null font is the
 * expected answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "SourcePaths.h"
#include "engine/render/Font.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

std::filesystem::path FontPath() {
    return std::filesystem::path(PW_SOURCE_CONTENT_DIR) / Font::DEFAULT_FONT_PATH;
}

// The game's UI font, beside the default one.
std::filesystem::path UiFontPath() {
    return std::filesystem::path(PW_SOURCE_CONTENT_DIR) / "Fonts/Comfortaa-Bold.ttf";
}

// Pixels of the rows [fromY, toY) as they are, for comparing parts of two pictures.
std::vector<std::uint8_t> Alphas(const Image& image, int fromY, int toY, int shiftX = 0) {
    std::vector<std::uint8_t> alphas;
    for (int y = fromY; y < toY; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int sx = x + shiftX;
            // Reads from x + shiftX, so a positive shift moves the picture left; columns that fall
            // outside count as blank. With a shift of 30, column 30 of the image lands in column 0
            // of the result.
            alphas.push_back(sx >= 0 && sx < image.width ? image.At(sx, y).a : 0);
        }
    }
    return alphas;
}

// Counts pixels with any coverage at all in the columns [fromX, toX), over the full height. The
// range must lie inside the image.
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
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without checking it.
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
            // The bitwise and is 255 only if all three channels are 255. Pixels without coverage
            // are checked too, so white holds under zero alpha as well.
            ASSERT_EQ(p.r & p.g & p.b, 255);
        }
    }
}

TEST_F(FontTest, LinesStackByLineHeightAndAlign) {
    const TextSize one = font->Measure("WWWW");
    const TextSize two = font->Measure("WWWW\ni");
    EXPECT_EQ(two.width, one.width);
    // A line break adds exactly one line height.
    EXPECT_EQ(two.height, one.height + font->LineHeight());

    // The short second line sits left, in the middle or right of the long one.
    const Image left = font->Rasterize("WWWW\ni", TextAlignment::Left);
    const Image right = font->Rasterize("WWWW\ni", TextAlignment::Right);
    auto bottomHalfCoverage = [&](const Image& image, int fromX, int toX) {
        int count = 0;
        // Starts below the first line, so that only the "i" is counted.
        for (int y = one.height; y < image.height; ++y) {
            for (int x = fromX; x < toX; ++x) {
                count += image.At(x, y).a > 0 ? 1 : 0;
            }
        }
        return count;
    };
    // The "i" is much narrower than half of "WWWW", so it lies wholly in one half and the other
    // must be empty.
    const int half = two.width / 2;
    EXPECT_GT(bottomHalfCoverage(left, 0, half), 0);
    EXPECT_EQ(bottomHalfCoverage(left, half, two.width), 0);
    EXPECT_EQ(bottomHalfCoverage(right, 0, half), 0);
    EXPECT_GT(bottomHalfCoverage(right, half, two.width), 0);
}

TEST_F(FontTest, EmptyTextIsOneLineHighAndBlank) {
    EXPECT_EQ(font->Measure("").width, 0);
    const Image image = font->Rasterize("");
    // The measured width is 0, but the picture keeps one blank column so that it is never without
    // pixels.
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(CoveredPixels(image, 0, image.width), 0);
}

TEST_F(FontTest, Utf8TextDraws) {
    EXPECT_GT(CoveredPixels(font->Rasterize("Üben – ñ ✓"), 0, font->Measure("Üben – ñ ✓").width),
              50);
}

TEST_F(FontTest, CentredAndRightLinesAreTheLeftLineMoved) {
    const std::string text = "WWWW\nTo";
    const int width = font->Measure(text).width;
    const int shortWidth = font->Measure("To").width;
    const Image left = font->Rasterize(text, TextAlignment::Left);
    const Image centre = font->Rasterize(text, TextAlignment::Center);
    const Image right = font->Rasterize(text, TextAlignment::Right);
    const int top = font->LineHeight();
    // The centred line starts at half the free width, rounded down: with widths of 90 and 31 that
    // is (90 - 31) / 2 = 29. Shifted back by that, it must match the left-aligned line pixel for
    // pixel.
    EXPECT_EQ(Alphas(centre, top, left.height, (width - shortWidth) / 2),
              Alphas(left, top, left.height));
    EXPECT_EQ(Alphas(right, top, left.height, width - shortWidth), Alphas(left, top, left.height));
    // The long line fills the width in every alignment; it is the same picture.
    EXPECT_EQ(Alphas(centre, 0, top), Alphas(left, 0, top));
}

TEST(FontLayout, KernedPairsAreNarrowerThanTheirGlyphsApart) {
    for (const std::filesystem::path& path : {FontPath(), UiFontPath()}) {
        const auto font = Font::Load(path, 48);
        ASSERT_NE(font, nullptr) << path;
        for (const char* pair : {"To", "AV"}) {
            // Each letter is measured alone, where there is no neighbour to kern with, so the sum
            // is the width without kerning.
            const int apart = font->Measure(std::string(1, pair[0])).width +
                              font->Measure(std::string(1, pair[1])).width;
            EXPECT_LE(font->Measure(pair).width, apart - 3) << path << " " << pair;
        }
    }
}

TEST(FontLayout, PositionsDoNotDriftWithRoundedAdvances) {
    // 'l' is 3.61 pixels wide at 13: rounding every advance would make 100 of them 400
    // pixels at 13 but 700 at 26, not twice as wide.
    const std::string text(100, 'l');
    const int small = Font::Load(FontPath(), 13)->Measure(text).width;
    const int large = Font::Load(FontPath(), 26)->Measure(text).width;
    // The exact widths are about 361 and 722. The 3 pixels leave room for rounding the totals, but
    // not for an error that grows with every letter.
    EXPECT_NEAR(large, 2 * small, 3);
    EXPECT_NEAR(small, 361, 3);
}

TEST(FontLayout, LineHeightsKeepTheLayoutsTheyWereMadeWith) {
    // The em square is the pixel size (not the ascent-to-descent height), and line metrics
    // round up as the UI was laid out with.
    const struct {
        std::filesystem::path file;
        int pixelSize;
        int lineHeight;
    } cases[] = {
        {FontPath(), 13, 16},   {FontPath(), 24, 28},     {FontPath(), 28, 33},
        {FontPath(), 64, 75},   {UiFontPath(), 13, 15},   {UiFontPath(), 36, 41},
        {UiFontPath(), 48, 54}, {UiFontPath(), 128, 143},
    };
    for (const auto& c : cases) {
        const auto font = Font::Load(c.file, c.pixelSize);
        ASSERT_NE(font, nullptr) << c.file;
        EXPECT_EQ(font->LineHeight(), c.lineHeight) << c.file << " " << c.pixelSize;
        // Empty text is still one line high, so its height gives the line height a second time, by
        // way of Measure.
        EXPECT_EQ(font->Measure("").height, c.lineHeight) << c.file << " " << c.pixelSize;
        // Asking for the size the font already has must not change the layout.
        EXPECT_EQ(font->AtPixelSize(c.pixelSize)->Measure("Level 12"), font->Measure("Level 12"));
    }
}

TEST_F(FontTest, BrokenUtf8DrawsReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // Expected results differ by the kind of break: a sequence cut short, such as E2 80, becomes
    // one replacement character in all, while C0 AF becomes two because C0 can never start a valid
    // sequence.
    const struct {
        // Some literals below are split in two because a hex escape takes in every hex digit that
        // follows; joined up, the "b" or "A" would become part of the escape.
        std::string bytes;
        std::string same;
    } cases[] = {
        {"a\x80"
         "b",
         "a" + replacement + "b"},
        {"\xE2\x80"
         "A",
         replacement + "A"},
        {"end\xF0\x9F", "end" + replacement},
        {"\xC0\xAF", replacement + replacement},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font->Measure(c.bytes), font->Measure(c.same)) << c.same;
        const Image image = font->Rasterize(c.bytes);
        // Equal sizes alone could hide a different glyph of the same width, so the pixels are
        // compared too.
        EXPECT_EQ(Alphas(image, 0, image.height), Alphas(font->Rasterize(c.same), 0, image.height));
    }
}

TEST_F(FontTest, CharactersTheFontLacksDrawItsMissingGlyph) {
    // DejaVu Sans has no CJK nor private-use glyphs: both draw glyph 0, a box.
    const std::string han = "\xE4\xB8\xAD";
    const std::string privateUse = "\xF4\x8F\xBF\xBD";
    const TextSize size = font->Measure(han);
    EXPECT_GT(size.width, 5);
    // Two unrelated characters with the same size fit with both being drawn as the one missing
    // glyph.
    EXPECT_EQ(font->Measure(privateUse), size);
    const Image image = font->Rasterize("a" + han + "b");
    const Image without = font->Rasterize("ab");
    // The box adds visible pixels between the letters, so a missing character is not just skipped
    // or left as a gap.
    EXPECT_GT(CoveredPixels(image, 0, image.width), CoveredPixels(without, 0, without.width));
}

TEST(FontLoad, MissingFileOrBadSizeIsNull) {
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 20), nullptr);
    EXPECT_EQ(Font::Load(FontPath(), 0), nullptr);
    // The same rule holds when a loaded font is asked for another size.
    EXPECT_EQ(Font::Load(FontPath(), 12)->AtPixelSize(-1), nullptr);
}

TEST(FontLoad, FilesThatAreNoFontAreLoggedErrorsNamingTheFile) {
    std::ifstream in(FontPath(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The broken files go from nothing, through plain text, to a real font cut at ever later
    // points: after its 12-byte header, inside the table directory, and halfway through the file.
    // The last one gives its length because it contains nul bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.ttf", ""},
        {"text.ttf", "this is not a font, only some text long enough"},
        {"header-only.ttf", font.substr(0, 12)},
        {"cut-directory.ttf", font.substr(0, 100)},
        {"cut-tables.ttf", font.substr(0, font.size() / 2)},
        {"collection-header.ttf", std::string("ttcf\0\1\0\0\0\0\0\1\0\0\0\xff", 16)},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = test::OutputDir() / c.name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // Load opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        // A new capture for each case, so the count of one error below belongs to this file alone.
        testing_support::LogCapture log;
        EXPECT_EQ(Font::Load(path, 20), nullptr) << c.name;
        // Fatal, because the next line reads the first error and needs it to exist.
        ASSERT_EQ(log.errors.size(), 1u) << c.name;
        EXPECT_NE(log.errors[0].find(c.name), std::string::npos) << log.errors[0];
    }
}

}  // namespace
}  // namespace engine
