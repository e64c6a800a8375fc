#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content::preview {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// 8-bit RGBA picture, row 0 at the top.
class Image {
  public:
    Image(int width, int height, Rgba fill);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    void FillRect(int x, int y, int w, int h, Rgba color);
    // Copies `source` with its top-left corner at (x, y), clipped.
    void Blit(const Image& source, int x, int y);
    // Small bitmap text, `scale` pixels per font pixel.
    void DrawText(int x, int y, const std::string& text, Rgba color, int scale = 1);
    // Returns false when the file cannot be written.
    bool WritePng(const std::string& path) const;

  private:
    int width;
    int height;
    std::vector<Rgba> pixels;
};

}  // namespace content::preview
