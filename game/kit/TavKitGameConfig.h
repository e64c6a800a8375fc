#pragma once

#include <optional>
#include <string>

namespace game {

// The game's own remote values, filled by the kit from remote configuration. The field
// names are the remote configuration keys, so they keep the keys' spelling.
struct TavKitGameConfig {
    std::optional<std::string> pregenerated_levels;
    std::optional<std::string> disabled_chunks;
    int levels_between_bonus_level = 0;
    int is_diagonal_control = 0;
    int is_fixed_control = 0;
};

}  // namespace game
