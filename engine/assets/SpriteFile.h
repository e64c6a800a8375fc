#pragma once

#include <memory>

#include "engine/assets/AssetFile.h"
#include "engine/assets/Sprite.h"

namespace engine {

// A sprite file (README.md): {"texture": "<resource path>", "rect": [x, y, width, height]
// in pixels from the texture's bottom left (default: all of it), "pivot": [0.5, 0.5],
// "pixelsPerUnit": 100}. Nullptr after logging.
std::shared_ptr<Sprite> LoadSpriteFile(const AssetFile& file);

}  // namespace engine
