/*
 * Turns text into sizes and textures through two caches that drop their least recently used
 * entries. A font size is mapped to a raster size, FontLibrary supplies the font at that size, and
 * TextTextureCache keeps one texture per font file, size, alignment and text. Each cache pairs a
 * map with a list of keys, newest first, and the two must change together.
 */
#include "engine/scene_render/TextCache.h"

#include <cmath>

#include "engine/assets/FontAsset.h"
#include "engine/assets/Resources.h"
#include "engine/render/GpuTexture.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Up to this size every pixel size has its own font; above it sizes go in steps.
constexpr int EXACT_SIZE_LIMIT = 32;
constexpr int SIZE_STEP = 4;

// The separator keeps a file named a1 at size 2 apart from a file named a at size 12.
std::string FontKey(const std::filesystem::path& file, int pixelSize) {
    return file.string() + '\n' + std::to_string(pixelSize);
}

}  // namespace

std::filesystem::path FontFile(const FontAsset* font) {
    if (font && !font->File().empty()) {
        return font->File();
    }
    return Resources::Root() / Font::DEFAULT_FONT_PATH;
}

// The negated test also catches NaN. Sizes 0.3 and 20.4 give 1 and 20; above the limit the result
// is a multiple of 4, so 33 gives 32 and 35 gives 36.
int RasterPixelSize(float pixelSize) {
    if (!(pixelSize > 0.0f)) {
        return 0;
    }
    const int exact = std::max(1, static_cast<int>(std::lround(pixelSize)));
    if (exact <= EXACT_SIZE_LIMIT) {
        return exact;
    }
    return static_cast<int>(std::lround(pixelSize / SIZE_STEP)) * SIZE_STEP;
}

// A font that cannot be opened is cached as null, so it is not tried again until its entry is
// dropped. The returned pointer is valid only until a later call evicts the font.
const Font* FontLibrary::Get(const std::filesystem::path& file, int pixelSize) {
    if (pixelSize <= 0) {
        return nullptr;
    }
    std::string key = FontKey(file, pixelSize);
    auto it = fonts.find(key);
    if (it != fonts.end()) {
        recent.splice(recent.begin(), recent, it->second.use);
        return it->second.font.get();
    }
    // Another size of an open file shares its bytes instead of reading the file again.
    std::unique_ptr<Font> opened;
    const std::string fileKey = file.string();
    for (const auto& [otherKey, other] : fonts) {
        if (other.font && other.file == fileKey) {
            opened = other.font->AtPixelSize(pixelSize);
            break;
        }
    }
    if (!opened) {
        opened = Font::Load(file, pixelSize);
    }
    recent.push_front(key);
    Entry entry{std::move(opened), fileKey, recent.begin()};
    const Font* font = entry.font.get();
    fonts.emplace(std::move(key), std::move(entry));
    while (fonts.size() > CAPACITY) {
        fonts.erase(recent.back());
        recent.pop_back();
    }
    return font;
}

// Measures at the raster size and scales back, as DrawUi does, so layout and drawing agree: at
// size 50 a width of 104 measured at 52 becomes 100.
Vector2 FontLibrary::Measure(std::string_view utf8, const FontAsset* fontAsset, float pixelSize) {
    const int raster = RasterPixelSize(pixelSize);
    const Font* font = Get(FontFile(fontAsset), raster);
    if (!font) {
        return UiText::EstimateSize(utf8, pixelSize);
    }
    const TextSize size = font->Measure(utf8);
    const float scale = pixelSize / static_cast<float>(raster);
    return Vector2(static_cast<float>(size.width), static_cast<float>(size.height)) * scale;
}

TextTextureCache::~TextTextureCache() = default;

void TextTextureCache::Clear() {
    entries.clear();
    recent.clear();
}

const TextTextureCache::Entry& TextTextureCache::Get(GraphicsDevice& device, const Font& font,
                                                     const std::string& fontKey,
                                                     std::string_view utf8, TextAlignment alignment,
                                                     std::int64_t frame) {
    std::string key;
    key.reserve(fontKey.size() + utf8.size() + 16);
    key += fontKey;
    key += '\n';
    key += std::to_string(font.PixelSize());
    key += '\n';
    key += static_cast<char>('0' + static_cast<int>(alignment));
    key += '\n';
    // The text comes last, so line breaks inside it cannot be mistaken for the separators before
    // it.
    key += utf8;
    auto it = entries.find(key);
    if (it != entries.end()) {
        recent.splice(recent.begin(), recent, it->second.use);
        it->second.lastUsed = frame;
        return it->second;
    }
    Entry entry;
    const Image image = font.Rasterize(utf8, alignment);
    entry.width = image.width;
    entry.height = image.height;
    entry.texture = GpuTexture::Create(device, image);
    entry.lastUsed = frame;
    ++draws;
    recent.push_front(key);
    entry.use = recent.begin();
    auto [placed, inserted] = entries.emplace(std::move(key), std::move(entry));
    (void)inserted;
    // The new entry carries the current frame number, so this call cannot remove it and the
    // returned reference stays good.
    Evict(frame);
    return placed->second;
}

// Works from the least recently used end. Texts of the current frame are kept even beyond the
// capacity: with room for 2, three texts drawn in one frame all stay, and the surplus goes when a
// later frame adds a text.
void TextTextureCache::Evict(std::int64_t frame) {
    while (entries.size() > capacity) {
        auto oldest = entries.find(recent.back());
        if (oldest->second.lastUsed == frame) {
            return;  // everything left is in use this frame
        }
        entries.erase(oldest);
        recent.pop_back();
    }
}

}  // namespace engine
