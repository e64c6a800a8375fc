/*
 * Checks images on the CPU: PNG writing and reading, loss of alpha, flipping, and failures.
 * Gradient makes pictures whose pixels differ by position, so a swapped row or channel shows up
 * when a picture is encoded and decoded again. Failures return an empty result or false, and
 * LogCapture collects the errors logged meanwhile so that tests can look for the file's name in
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine::test {
namespace {

// Red follows x, green follows y and alpha falls with x: pixel (2, 1) is {80, 60, 200, 215}. The
// casts wrap in larger pictures, so in one 8 wide, x = 7 gives red 280 - 256 = 24.
Image Gradient(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Set(x, y,
                      {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), 200,
                       static_cast<std::uint8_t>(255 - x * 20)});
        }
    }
    return image;
}

// Collects logged errors for the duration of a test.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds this, so the object must stay alive and in place while it is installed.
        // The destructor puts the previous sink back before errors goes away.
        previous = Log::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) {
                errors += std::string(message) + "\n";
            }
        });
    }
    ~LogCapture() { Log::SetSink(previous); }
    std::string errors;

  private:
    Log::Sink previous;
};

TEST(Image, PngRoundTripKeepsEveryPixelAndRowOrder) {
    const Image original = Gradient(5, 3);
    const auto path = OutputDir() / "roundtrip.png";
    ASSERT_TRUE(WritePng(path, original));
    const std::optional<Image> loaded = LoadImageFile(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->pixels, original.pixels);
}

TEST(Image, PngWithoutAlphaLoadsOpaque) {
    const Image original = Gradient(4, 4);
    const std::vector<std::uint8_t> png = EncodePng(original, false);
    const std::optional<Image> loaded = DecodeImage(png, "memory");
    ASSERT_TRUE(loaded.has_value());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgba8 want = original.At(x, y);
            // The original alpha runs from 255 down to 195 here, so an expected 255 everywhere
            // shows that alpha was dropped while the colours were left alone.
            EXPECT_EQ(loaded->At(x, y), (Rgba8{want.r, want.g, want.b, 255}));
        }
    }
}

TEST(Image, FlipVerticallySwapsRows) {
    Image image = Gradient(2, 3);
    const Rgba8 top = image.At(1, 0);
    // With three rows, row 0 must land in row 2 and the middle one must stay where it is.
    const Rgba8 middle = image.At(1, 1);
    image.FlipVertically();
    EXPECT_EQ(image.At(1, 2), top);
    EXPECT_EQ(image.At(1, 1), middle);
}

TEST(Image, BadFilesAreLoggedErrorsNamingTheFile) {
    LogCapture log;
    EXPECT_FALSE(LoadImageFile(OutputDir() / "does-not-exist.png").has_value());
    EXPECT_NE(log.errors.find("does-not-exist.png"), std::string::npos);

    const auto garbage = OutputDir() / "garbage.png";
    std::ofstream(garbage) << "not a picture";
    EXPECT_FALSE(LoadImageFile(garbage).has_value());
    EXPECT_NE(log.errors.find("garbage.png"), std::string::npos);

    const std::vector<std::uint8_t> png = EncodePng(Gradient(8, 8));
    // Half of a valid PNG keeps a correct signature, so the decoder has to notice the missing data
    // and not just a wrong file type.
    const std::vector<std::uint8_t> cut(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(DecodeImage(cut, "cut.png").has_value());
    EXPECT_NE(log.errors.find("cut.png"), std::string::npos);
}

TEST(Image, WritingFailsCleanly) {
    LogCapture log;
    EXPECT_FALSE(WritePng(OutputDir() / "no-such-dir" / "x.png", Gradient(2, 2)));
    EXPECT_FALSE(WritePng(OutputDir() / "empty.png", Image()));
    EXPECT_TRUE(EncodePng(Image()).empty());
    EXPECT_NE(log.errors.find("no-such-dir"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
