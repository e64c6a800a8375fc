#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

class GraphicsDevice;
class GpuTexture;

enum class TextAlignment { Left, Center, Right };

struct TextSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const TextSize&, const TextSize&) = default;
};

// A TrueType font at one pixel size, drawn by stb_truetype. The pixel size is the em square
// in pixels (a point size at 72 dpi). Glyphs sit on whole pixels, their positions kept in
// fractions so a line does not drift; pairs are kerned. Needs no GL: text becomes an Image,
// or a GpuTexture through MakeTextTexture.
class Font {
  public:
    // The game ships DejaVu Sans at this path below its content folder.
    static constexpr std::string_view DEFAULT_FONT_PATH = "Fonts/DejaVuSans.ttf";

    // Nullptr with a logged error naming the file when it cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path, int pixelSize);
    // The same font at another size, sharing the file's bytes (nothing is read again).
    // Nullptr with a logged error when the size is not positive.
    std::unique_ptr<Font> AtPixelSize(int pixelSize) const;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize; }
    // Distance between baselines of consecutive lines.
    int LineHeight() const;

    // Size of the rasterized UTF-8 text: the widest line by (lines - 1) x LineHeight plus
    // the font's height (ascent - descent). '\n' starts a new line; "" is 0 wide and one
    // line high. Broken UTF-8 bytes draw as U+FFFD; a character the font lacks draws as its
    // missing-glyph shape.
    TextSize Measure(std::string_view utf8) const;
    // White glyphs whose alpha is their coverage (tint with the quad colour), lines placed
    // by alignment inside the widest one. The image is Measure's size, at least 1 wide.
    Image Rasterize(std::string_view utf8, TextAlignment alignment = TextAlignment::Left) const;

  private:
    struct Face;
    struct Line;
    Font(std::shared_ptr<const Face> face, int pixelSize);
    Line LayOut(std::string_view line) const;

    std::shared_ptr<const Face> face;
    int pixelSize;
    float scale;     // font units to pixels
    int ascent;      // baseline below the top of a line
    int height;      // ascent - descent
    int lineHeight;  // height + line gap
    // Glyph coverage to the alpha drawn, for this size.
    std::array<std::uint8_t, 256> coverageCurve;
};

// The text as a texture, ready for a UiQuad of its size. Nullptr when the device is gone.
std::unique_ptr<GpuTexture> MakeTextTexture(GraphicsDevice& device, const Font& font,
                                            std::string_view utf8,
                                            TextAlignment alignment = TextAlignment::Left);

}  // namespace engine
