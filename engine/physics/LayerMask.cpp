/*
 * Translates between layer names and numbers through one small table, and combines named layers
 * into a mask.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Number 3 has no entry, so LayerToName(3) returns an empty string.
constexpr std::array<std::pair<int, std::string_view>, 5> NAMED_LAYERS{{
    {LayerMask::DEFAULT_LAYER, "Default"},
    {LayerMask::TRANSPARENT_FX_LAYER, "TransparentFX"},
    {LayerMask::IGNORE_RAYCAST_LAYER, "Ignore Raycast"},
    {LayerMask::WATER_LAYER, "Water"},
    {LayerMask::UI_LAYER, "UI"},
}};

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        // An unknown name becomes -1, which Mask turns into 0. "Default" and "Water" together give
        // 1 | 16 = 17.
        mask |= Mask(NameToLayer(name));
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    for (const auto& [layer, layerName] : NAMED_LAYERS) {
        if (layerName == name) {
            return layer;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const auto& [index, layerName] : NAMED_LAYERS) {
        if (index == layer) {
            return std::string(layerName);
        }
    }
    return {};
}

}  // namespace engine
