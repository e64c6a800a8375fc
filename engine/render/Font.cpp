#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GpuTexture.h"

namespace engine {

// Owns the TTF font and one reference to SDL_ttf's library (TTF_Init counts).
struct Font::Handle {
    TTF_Font* font = nullptr;
    ~Handle() {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }
};

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Font::Font(std::unique_ptr<Handle> handle, int pixelSize)
    : handle(std::move(handle)), pixelSize(pixelSize) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, int pixelSize) {
    if (pixelSize <= 0) {
        Log::Error("Font " + path.string() + ": pixel size " + std::to_string(pixelSize) +
                   " is not positive");
        return nullptr;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->font = TTF_OpenFont(path.string().c_str(), pixelSize);
    if (handle->font == nullptr) {
        Log::Error("Font " + path.string() + ": cannot open (" + TTF_GetError() + ")");
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(handle), pixelSize));
}

int Font::LineHeight() const {
    return TTF_FontLineSkip(handle->font);
}

TextSize Font::Measure(std::string_view utf8) const {
    const std::vector<std::string> lines = SplitLines(utf8);
    TextSize size;
    for (const std::string& line : lines) {
        int width = 0;
        if (!line.empty() && TTF_SizeUTF8(handle->font, line.c_str(), &width, nullptr) == 0) {
            size.width = std::max(size.width, width);
        }
    }
    size.height = static_cast<int>(lines.size() - 1) * LineHeight() + TTF_FontHeight(handle->font);
    return size;
}

Image Font::Rasterize(std::string_view utf8, TextAlignment alignment) const {
    const TextSize size = Measure(utf8);
    Image image(std::max(size.width, 1), size.height);
    const std::vector<std::string> lines = SplitLines(utf8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        SurfacePtr rendered(
            TTF_RenderUTF8_Blended(handle->font, lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
        if (rendered == nullptr) {
            Log::Warning(std::string("Font: cannot draw a line of text: ") + TTF_GetError());
            continue;
        }
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (rgba == nullptr) {
            continue;
        }
        int left = 0;
        if (alignment == TextAlignment::Center) {
            left = (image.width - rgba->w) / 2;
        } else if (alignment == TextAlignment::Right) {
            left = image.width - rgba->w;
        }
        const int top = static_cast<int>(i) * LineHeight();
        SDL_LockSurface(rgba.get());
        const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h && top + y < image.height; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                const int tx = left + x;
                if (tx < 0 || tx >= image.width) {
                    continue;
                }
                const std::uint8_t* p = pixels + y * rgba->pitch + x * 4;
                // Descenders may reach into the next line: keep the stronger coverage.
                const std::uint8_t alpha = std::max(p[3], image.At(tx, top + y).a);
                image.Set(tx, top + y, {255, 255, 255, alpha});
            }
        }
        SDL_UnlockSurface(rgba.get());
    }
    return image;
}

std::unique_ptr<GpuTexture> MakeTextTexture(GraphicsDevice& device, const Font& font,
                                            std::string_view utf8, TextAlignment alignment) {
    return GpuTexture::Create(device, font.Rasterize(utf8, alignment));
}

}  // namespace engine
