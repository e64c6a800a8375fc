#include "engine/render/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontValidation.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/Utf8.h"

// stb_truetype is compiled here, privately. It trusts every offset inside a font, so Load
// hands it only fonts that ValidateFont has walked the way stb_truetype will read them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// The file's bytes and stb_truetype's index into them (which points into the bytes, so the
// face never moves), shared by every pixel size opened from the file.
struct Font::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascender = 0;  // font units, as FreeType reads them
    int descender = 0;
    int lineGap = 0;
    int unitsPerEm = 0;

    static std::shared_ptr<const Face> Read(const std::filesystem::path& path);
};

// One line of text laid out: the glyphs that leave ink, at whole-pixel pen positions.
struct Font::Line {
    struct Glyph {
        int index = 0;
        int x = 0;
        int x0 = 0;  // its bitmap box around the pen, in pixels
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
    };
    std::vector<Glyph> glyphs;
    int origin = 0;  // added to every x: ink left of the pen's start stays inside the line
    int width = 0;
};

namespace {

constexpr std::uintmax_t MAX_FONT_BYTES = 64u << 20;

// SDL_ttf's metrics, which the layouts were made with: FreeType scales font units by a
// 16.16 factor into 26.6 pixels, and SDL_ttf rounds each line metric up to whole pixels.
std::int64_t FixedScale(int pixelSize, int unitsPerEm) {
    return ((static_cast<std::int64_t>(pixelSize) * 64 << 16) + unitsPerEm / 2) / unitsPerEm;
}

int CeilPixels(int units, std::int64_t fixedScale) {
    const std::int64_t magnitude =
        (std::abs(static_cast<std::int64_t>(units)) * fixedScale + 0x8000) >> 16;
    const std::int64_t scaled = units < 0 ? -magnitude : magnitude;
    return static_cast<int>(((scaled + 63) & -64) / 64);
}

// Unhinted stems and bars fall across two pixels at partial coverage and read lighter than
// hinted ones; at small sizes partial coverage is lifted to keep the weight, fading out
// towards sizes whose strokes are several pixels wide.
constexpr int SMALL_TEXT_SIZE = 14;
constexpr int LARGE_TEXT_SIZE = 28;
constexpr double SMALL_TEXT_GAMMA = 1.4;

std::array<std::uint8_t, 256> CoverageCurve(int pixelSize) {
    const double t = std::clamp(
        static_cast<double>(LARGE_TEXT_SIZE - pixelSize) / (LARGE_TEXT_SIZE - SMALL_TEXT_SIZE), 0.0,
        1.0);
    const double exponent = 1.0 / (1.0 + t * (SMALL_TEXT_GAMMA - 1.0));
    std::array<std::uint8_t, 256> curve{};
    for (int i = 0; i < 256; ++i) {
        curve[i] = static_cast<std::uint8_t>(std::lround(255.0 * std::pow(i / 255.0, exponent)));
    }
    return curve;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

}  // namespace

std::shared_ptr<const Font::Face> Font::Face::Read(const std::filesystem::path& path) {
    const std::string name = "Font " + path.string() + ": ";
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        Log::Error(name + "cannot be opened (" + error.message() + ")");
        return nullptr;
    }
    if (size > MAX_FONT_BYTES) {
        Log::Error(name + "is too large to be a font (" + std::to_string(size) + " bytes)");
        return nullptr;
    }
    auto face = std::make_shared<Face>();
    face->bytes.resize(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(face->bytes.data()),
                 static_cast<std::streamsize>(face->bytes.size()))) {
        Log::Error(name + "cannot be read");
        return nullptr;
    }
    if (const std::string fault = ValidateFont(face->bytes); !fault.empty()) {
        Log::Error(name + "is not a usable font: " + fault);
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0) {
        Log::Error(name + "is not a TrueType font");
        return nullptr;
    }
    if (stbtt_InitFont(&face->info, face->bytes.data(), offset) == 0) {
        Log::Error(name +
                   "is not a usable font: a table it needs (cmap, head, hhea, hmtx, "
                   "glyphs) is missing");
        return nullptr;
    }
    const unsigned char* unitsPerEm = face->bytes.data() + face->info.head + 18;
    face->unitsPerEm = (unitsPerEm[0] << 8) | unitsPerEm[1];
    if (face->unitsPerEm == 0) {
        Log::Error(name + "is not a usable font: its em square is 0 units");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascender, &face->descender, &face->lineGap);
    if (face->ascender == 0 && face->descender == 0) {
        // FreeType's fallback for fonts without horizontal header metrics.
        stbtt_GetFontVMetricsOS2(&face->info, &face->ascender, &face->descender, &face->lineGap);
    }
    return face;
}

Font::Font(std::shared_ptr<const Face> face, int pixelSize)
    : face(std::move(face)),
      pixelSize(pixelSize),
      scale(stbtt_ScaleForMappingEmToPixels(&this->face->info, static_cast<float>(pixelSize))),
      coverageCurve(CoverageCurve(pixelSize)) {
    const std::int64_t fixed = FixedScale(pixelSize, this->face->unitsPerEm);
    const Face& f = *this->face;
    ascent = CeilPixels(f.ascender, fixed);
    height = CeilPixels(f.ascender - f.descender, fixed);
    lineHeight = CeilPixels(f.ascender - f.descender + f.lineGap, fixed);
}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, int pixelSize) {
    if (pixelSize <= 0) {
        Log::Error("Font " + path.string() + ": pixel size " + std::to_string(pixelSize) +
                   " is not positive");
        return nullptr;
    }
    std::shared_ptr<const Face> face = Face::Read(path);
    if (!face) {
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(face), pixelSize));
}

std::unique_ptr<Font> Font::AtPixelSize(int size) const {
    if (size <= 0) {
        Log::Error("Font: pixel size " + std::to_string(size) + " is not positive");
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(face, size));
}

int Font::LineHeight() const {
    return lineHeight;
}

Font::Line Font::LayOut(std::string_view text) const {
    const stbtt_fontinfo& info = face->info;
    Line line;
    float pen = 0.0f;
    int previous = -1;
    int left = 0;
    int right = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // Glyph 0, the font's missing-glyph shape, stands for characters it lacks.
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(NextCodePoint(text, pos)));
        if (glyph < 0 || glyph >= info.numGlyphs) {
            glyph = 0;  // a mapping past the last glyph
        }
        if (previous >= 0) {
            pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        }
        const int x = static_cast<int>(std::lround(pen));
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {
            line.glyphs.push_back({glyph, x, x0, y0, x1, y1});
            left = std::min(left, x + x0);
            right = std::max(right, x + x1);
        }
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        pen += scale * static_cast<float>(advance);
        previous = glyph;
    }
    right = std::max(right, static_cast<int>(std::lround(pen)));
    line.origin = -left;
    line.width = right - left;
    return line;
}

TextSize Font::Measure(std::string_view utf8) const {
    const std::vector<std::string_view> lines = SplitLines(utf8);
    TextSize size;
    for (std::string_view line : lines) {
        size.width = std::max(size.width, LayOut(line).width);
    }
    size.height = static_cast<int>(lines.size() - 1) * lineHeight + height;
    return size;
}

Image Font::Rasterize(std::string_view utf8, TextAlignment alignment) const {
    const std::vector<std::string_view> lines = SplitLines(utf8);
    std::vector<Line> laidOut;
    laidOut.reserve(lines.size());
    int width = 1;
    for (std::string_view line : lines) {
        laidOut.push_back(LayOut(line));
        width = std::max(width, laidOut.back().width);
    }
    Image image(width, static_cast<int>(lines.size() - 1) * lineHeight + height);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 255;
    }
    std::vector<unsigned char> coverage;
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        const Line& line = laidOut[i];
        int left = line.origin;
        if (alignment == TextAlignment::Center) {
            left += (image.width - line.width) / 2;
        } else if (alignment == TextAlignment::Right) {
            left += image.width - line.width;
        }
        const int baseline = static_cast<int>(i) * lineHeight + ascent;
        for (const Line::Glyph& glyph : line.glyphs) {
            const int w = glyph.x1 - glyph.x0;
            const int h = glyph.y1 - glyph.y0;
            coverage.assign(static_cast<std::size_t>(w) * h, 0);
            stbtt_MakeGlyphBitmap(&face->info, coverage.data(), w, h, w, scale, scale, glyph.index);
            const int gx = left + glyph.x + glyph.x0;
            const int gy = baseline + glyph.y0;
            for (int y = std::max(0, -gy); y < h && gy + y < image.height; ++y) {
                for (int x = std::max(0, -gx); x < w && gx + x < image.width; ++x) {
                    // Neighbouring glyphs and descenders reaching into the next line
                    // overlap: keep the stronger coverage.
                    std::uint8_t& alpha =
                        image.pixels[(static_cast<std::size_t>(gy + y) * image.width + gx + x) * 4 +
                                     3];
                    alpha = std::max(alpha,
                                     coverageCurve[coverage[static_cast<std::size_t>(y) * w + x]]);
                }
            }
        }
    }
    return image;
}

std::unique_ptr<GpuTexture> MakeTextTexture(GraphicsDevice& device, const Font& font,
                                            std::string_view utf8, TextAlignment alignment) {
    return GpuTexture::Create(device, font.Rasterize(utf8, alignment));
}

}  // namespace engine
