/*
 * Holds pixels in one row-by-row array and offers clipped drawing into it and PNG output. Text is
 * turned into rectangles by stb_easy_font and goes through FillRect, so it is clipped like any
 * other fill. The bodies of stb_image_write are compiled here, so no other source file linked with
 * this one may define its implementation macro.
 */
#include "tools/content/preview/Image.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace content::preview {

Image::Image(int width, int height, Rgba fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

void Image::FillRect(int x, int y, int w, int h, Rgba color) {
    // Clamping both ends first keeps At, which checks no bounds, inside the array. With x = -5 and
    // w = 8 only columns 0 to 2 are filled; a zero or negative size fills nothing.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            At(px, py) = color;
        }
    }
}

void Image::Blit(const Image& source, int x, int y) {
    for (int sy = 0; sy < source.Height(); ++sy) {
        for (int sx = 0; sx < source.Width(); ++sx) {
            const int px = x + sx, py = y + sy;
            if (px >= 0 && py >= 0 && px < width && py < height) {
                At(px, py) = source.At(sx, sy);
            }
        }
    }
}

void Image::DrawText(int x, int y, const std::string& text, Rgba color, int scale) {
    // The font writes quads of four 16-byte vertices (x, y, z floats and a colour).
    std::vector<char> buffer(text.size() * 270 + 64);
    std::string copy = text;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        const float* v0 = reinterpret_cast<const float*>(buffer.data() + q * 64);
        // Vertices 0 and 2 are opposite corners, which is enough to give the rectangle.
        const float* v2 = reinterpret_cast<const float*>(buffer.data() + q * 64 + 32);
        const int x0 = static_cast<int>(v0[0] * scale), y0 = static_cast<int>(v0[1] * scale);
        const int x1 = static_cast<int>(v2[0] * scale), y1 = static_cast<int>(v2[1] * scale);
        FillRect(x + std::min(x0, x1), y + std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0),
                 color);
    }
}

bool Image::WritePng(const std::string& path) const {
    // Rgba is four bytes in r, g, b, a order, so the array can be passed as it is, with width * 4
    // bytes to a row.
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

}  // namespace content::preview
