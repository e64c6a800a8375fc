#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace content::builder {

// The UI pictures: one SVG per picture in content/sources/ui, drawn at the size its own
// width and height name and written as UI/<name>.png with a sprite beside it.
inline constexpr std::string_view UI_SOURCES_FOLDER = "ui";
inline constexpr std::string_view UI_ART_FOLDER = "UI";

struct UiArtSource {
    std::string name;  // file name without ".svg"
    std::filesystem::path file;
};

// Sorted by name; empty when the folder does not exist.
std::vector<UiArtSource> FindUiArt(const std::filesystem::path& sourcesDir);

// Straight (not premultiplied) RGBA. Nullopt with error set when the file does not parse,
// has no size or is larger than 4096 pixels a side.
std::optional<engine::Image> RenderSvg(const std::filesystem::path& file, std::string& error);

// "coin" -> "UI/coin".
std::string UiSpritePath(std::string_view name);

}  // namespace content::builder
