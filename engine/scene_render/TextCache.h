#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/GpuTexture.h"

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

class FontAsset;
class GraphicsDevice;

// The file of a font asset, or the default font below the content root for none.
std::filesystem::path FontFile(const FontAsset* font);

// Text is drawn from a font opened at a whole pixel size. Large sizes are rounded to a
// coarser step and the picture scaled, so that a text whose size is being animated does
// not open a font and draw a texture for every pixel size it passes through.
int RasterPixelSize(float pixelSize);

// Fonts opened by file and pixel size, least recently used closed beyond the capacity;
// the sizes of one file share its bytes.
// A font that cannot be opened is remembered as missing (its error is logged once).
class FontLibrary {
  public:
    static constexpr size_t CAPACITY = 32;

    // Nullptr when the file cannot be opened.
    const Font* Get(const std::filesystem::path& file, int pixelSize);
    // The size in pixels of the drawn text at pixelSize, as the UI measures it; the
    // UI's own estimate when the font is missing.
    Vector2 Measure(std::string_view utf8, const FontAsset* font, float pixelSize);

    size_t OpenCount() const { return fonts.size(); }

  private:
    struct Entry {
        std::unique_ptr<Font> font;
        std::string file;
        std::list<std::string>::iterator use;
    };
    std::unordered_map<std::string, Entry> fonts;
    std::list<std::string> recent;  // most recent first
};

// Textures of drawn texts, keyed by text, pixel size, font file and alignment; the least
// recently used are released beyond the capacity, but never one used in the current
// frame (the frame's draw list borrows them).
class TextTextureCache {
  public:
    static constexpr size_t CAPACITY = 256;

    struct Entry {
        std::unique_ptr<GpuTexture> texture;  // null: nothing to draw
        int width = 0;
        int height = 0;
        std::int64_t lastUsed = -1;
        std::list<std::string>::iterator use;
    };

    explicit TextTextureCache(size_t capacity = CAPACITY) : capacity(capacity) {}
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The texture of the text, drawn on first use in this frame number.
    const Entry& Get(GraphicsDevice& device, const Font& font, const std::string& fontKey,
                     std::string_view utf8, TextAlignment alignment, std::int64_t frame);

    size_t Count() const { return entries.size(); }
    std::uint64_t Draws() const { return draws; }
    void Clear();

  private:
    void Evict(std::int64_t frame);

    size_t capacity;
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> recent;  // most recent first
    std::uint64_t draws = 0;
};

}  // namespace engine
