#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/common/StoredSettingsKeys.h"

namespace game {

// The game's switches. The remote ones are read afresh on every access, so a value that
// arrives later counts from the next read; writing them changes nothing.
class AbTestController {
  public:
    static constexpr std::string_view IS_DEFAULT_BACKGROUND =
        StoredSettingsKeys::IS_DEFAULT_BACKGROUND;
    static constexpr std::string_view CURRENT_TEST_GENERATOR_STRING_KEY =
        StoredSettingsKeys::CURRENT_TEST_GENERATOR;

    // Stored, so it survives a restart.
    static bool IsDefaultBackground();
    static void SetIsDefaultBackground(bool value);

    // Only the remote value 1 switches a control mode on.
    static bool IsFixedControl();
    static void SetIsFixedControl(bool) {}
    static bool IsDiagonalControl();
    static void SetIsDiagonalControl(bool) {}

    static std::optional<std::string> PregeneratedLevelPaths();
    static void SetPregeneratedLevelPaths(const std::optional<std::string>&) {}
};

}  // namespace game
