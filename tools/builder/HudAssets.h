#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"

namespace content::builder {

// Where the heads-up pieces go (resource paths). The windows go to Windows/<WindowType>.
inline constexpr std::string_view WINDOWS_FOLDER = "Windows";
inline constexpr std::string_view PROGRESS_BAR_PATH = "Hud/ProgressBar";
inline constexpr std::string_view PROGRESS_BAR_ROUND_PATH = "Hud/ProgressBarRound";
inline constexpr std::string_view SKIP_BUTTON_PATH = "Hud/SkipButton";
inline constexpr std::string_view TRANSITION_PATH = "Hud/Transition";
inline constexpr std::string_view COIN_BAR_PATH = "Hud/CoinBar";
inline constexpr std::string_view COIN_PATH = "Hud/Coin";
inline constexpr std::string_view SHINE_PATH = "Hud/Shine";
inline constexpr std::string_view MARKER_DONE_MATERIAL_PATH = "Materials/UI/MarkerDone";
inline constexpr std::string_view MARKER_EMPTY_MATERIAL_PATH = "Materials/UI/MarkerEmpty";

struct HudAssets {
    std::vector<std::shared_ptr<engine::Material>> materials;
    // Every prefab, the windows included.
    std::vector<std::shared_ptr<engine::Prefab>> prefabs;
};

// The windows and the heads-up display, laid out on the 1080 x 1920 reference screen with
// the UI pictures (which must be built: the prefabs only name them).
HudAssets MakeHudAssets();

}  // namespace content::builder
