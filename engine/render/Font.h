#pragma once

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

// A TrueType font at one pixel size (SDL2_ttf). Needs no GL: text becomes an Image, or a
// GpuTexture through MakeTextTexture.
class Font {
  public:
    // The game ships DejaVu Sans at this path below its content folder.
    static constexpr std::string_view DEFAULT_FONT_PATH = "Fonts/DejaVuSans.ttf";

    // Nullptr with a logged error naming the file when it cannot be opened.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return pixelSize; }
    // Distance between baselines of consecutive lines.
    int LineHeight() const;

    // Size of the rasterized UTF-8 text: the widest line by (lines - 1) x LineHeight plus
    // the font's height. '\n' starts a new line; "" is 0 wide and one line high.
    TextSize Measure(std::string_view utf8) const;
    // White glyphs whose alpha is their coverage (tint with the quad colour), lines placed
    // by alignment inside the widest one. The image is Measure's size, at least 1 wide.
    Image Rasterize(std::string_view utf8, TextAlignment alignment = TextAlignment::Left) const;

  private:
    struct Handle;
    Font(std::unique_ptr<Handle> handle, int pixelSize);

    std::unique_ptr<Handle> handle;
    int pixelSize;
};

// The text as a texture, ready for a UiQuad of its size. Nullptr when the device is gone.
std::unique_ptr<GpuTexture> MakeTextTexture(GraphicsDevice& device, const Font& font,
                                            std::string_view utf8,
                                            TextAlignment alignment = TextAlignment::Left);

}  // namespace engine
