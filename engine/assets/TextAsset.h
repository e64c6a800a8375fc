#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace engine {

// The contents of a shipped text file (.txt, or plain .json data), as written.
class TextAsset : public Asset {
  public:
    explicit TextAsset(std::string text = {}) : text(std::move(text)) {}

    const std::string& Text() const { return text; }

  private:
    std::string text;
};

}  // namespace engine
