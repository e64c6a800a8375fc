#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layer masks are plain ints: bit i stands for layer i (0..31). The built-in layers have
// names; the others are numbered only.
class LayerMask {
  public:
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int TRANSPARENT_FX_LAYER = 1;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int WATER_LAYER = 4;
    static constexpr int UI_LAYER = 5;

    static constexpr int NOTHING = 0;
    static constexpr int ALL_LAYERS = -1;
    // Everything but "Ignore Raycast": what ray casts and overlap tests hit by default.
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);

    // The mask of one layer; 0 for a layer outside 0..31.
    static constexpr int Mask(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
    }
    static constexpr bool Contains(int mask, int layer) { return (mask & Mask(layer)) != 0; }

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // The layer of a name ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"), or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
};

}  // namespace engine
