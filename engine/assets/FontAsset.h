#pragma once

#include <filesystem>

#include "engine/core/Asset.h"

namespace engine {

// A TrueType font shipped with the content. It only knows its file: the text renderer
// opens the file at the pixel sizes it needs.
class FontAsset : public Asset {
  public:
    explicit FontAsset(std::filesystem::path file = {}) : file(std::move(file)) {}

    const std::filesystem::path& File() const { return file; }

  private:
    std::filesystem::path file;
};

}  // namespace engine
