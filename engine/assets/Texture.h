#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// RGBA8 pixels, rows from the top. The renderer uploads them on first use and again
// whenever Version changes.
class Texture : public Asset {
  public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    std::uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

  private:
    std::uint64_t version = 1;
};

}  // namespace engine
