/*
 * Frees a texture's decoded pixels and decodes them again from the kept file bytes, leaving the
 * version alone so that a round trip does not count as a change.
 */
#include "engine/assets/Texture.h"

#include <string>

#include "engine/assets/ImageDecode.h"
#include "engine/core/Log.h"

namespace engine {

bool Texture::ReleasePixels() const {
    if (encoded.empty() || pixels.empty()) {
        return false;
    }
    pixels.clear();
    // clear alone would keep the memory reserved.
    pixels.shrink_to_fit();
    return true;
}

bool Texture::RestorePixels() const {
    // Without encoded bytes this succeeds even if pixels is empty.
    if (!pixels.empty() || encoded.empty()) {
        return true;
    }
    std::string error;
    auto decoded = DecodeImagePixels(encoded, error);
    if (!decoded || decoded->width != width || decoded->height != height) {
        Log::Error("Texture " + ResourcePath() + ": its pixels cannot be decoded again" +
                   (error.empty() ? std::string() : ": " + error));
        return false;
    }
    pixels = std::move(decoded->rgba);
    return true;
}

}  // namespace engine
