#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace content::builder {

// The background pictures chunks can name: a portrait sky for each.
inline constexpr int BACKGROUND_WIDTH = 270;
inline constexpr int BACKGROUND_HEIGHT = 480;

std::vector<std::string> BackgroundNames();
// None for a name that is not in the list.
std::optional<engine::Image> PaintBackground(std::string_view name);

}  // namespace content::builder
