#pragma once

#include <string_view>

// Every stored-settings key of the game, with its default when absent. Each key belongs to
// the class that writes it; this is the one place where they are all listed.
namespace game::StoredSettingsKeys {

// int, default 0: the last completed ordinary level; the level being played is this + 1.
inline constexpr std::string_view LAST_COMPLETED_LEVEL = "last_completed_level";
// int, default 0: coins owned.
inline constexpr std::string_view COINS_COUNT = "coins_count";
// int 1/0, default 0: the next level to be created is a bonus level.
inline constexpr std::string_view IS_NEED_BONUS_LEVEL = "is_need_bonus_level";
// string, default empty: recently used chunk paths with the level number that used them.
inline constexpr std::string_view EXCLUDED_LEVEL_PATHS = "excluded_level_paths";
// string, absent by default: prefix of the keys "chunk_key_0", "chunk_key_1", ... holding the
// chunk paths of the last randomly chosen level.
inline constexpr std::string_view CHUNK_KEY_PREFIX = "chunk_key_";
// int, default 0: level number of the saved chunk paths.
inline constexpr std::string_view LAST_SAVED_LEVEL = "last_saved_level";
// int 1/0, default 0: show the default background instead of the chunk's own.
inline constexpr std::string_view IS_DEFAULT_BACKGROUND = "is_default_background";
// int 1/0, default 1: haptic feedback on.
inline constexpr std::string_view IS_HAPTIC_ENABLED = "is_haptic_enabled";
inline constexpr int IS_HAPTIC_ENABLED_DEFAULT = 1;
// int, only its presence counts (1 is written): the rate-us prompt has been shown.
inline constexpr std::string_view IS_RATE_US_SHOWED = "is_rate_us_showed";
// string, default empty: survives the debug window's erase-all action.
inline constexpr std::string_view CURRENT_TEST_GENERATOR = "current_test_generator";
// int, default 0: running number of screenshot series.
inline constexpr std::string_view PHOTO_NUMBER = "PhotoNumber";

}  // namespace game::StoredSettingsKeys
