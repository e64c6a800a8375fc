#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// RGBA8 pixels, rows from the top. The renderer uploads them on first use and again
// whenever Version changes.
//
// A texture read from a file also keeps the file's encoded bytes (a small fraction of the
// pixels' size); once the pixels are on the GPU the renderer lets go of them and they are
// decoded again, the same, should another upload need them. `pixels` is mutable for that
// reason only: it is a cache of the encoded bytes while they are kept.
class Texture : public Asset {
  public:
    int width = 0;
    int height = 0;
    mutable std::vector<std::uint8_t> pixels;  // width * height * 4, or empty when released

    std::uint64_t Version() const { return version; }
    // The pixels were changed by hand: they are the only copy from now on.
    void MarkChanged() {
        ++version;
        encoded.clear();
        encoded.shrink_to_fit();
    }

    // The encoded file the pixels were decoded from (set by the file loader).
    void KeepEncoded(std::vector<std::uint8_t> bytes) { encoded = std::move(bytes); }
    std::size_t EncodedBytes() const { return encoded.size(); }
    // Drops the pixels when they can be decoded again; true when it did.
    bool ReleasePixels() const;
    // Decodes the released pixels again; false (error logged) when that failed.
    bool RestorePixels() const;

  private:
    std::uint64_t version = 1;
    std::vector<std::uint8_t> encoded;
};

}  // namespace engine
