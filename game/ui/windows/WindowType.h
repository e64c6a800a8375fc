#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The kinds of window; content binds each window asset to one through its windowType.
enum class WindowType : std::int32_t {
    MenuScreen = 0,
    GameScreen = 1,
    WinScreen = 2,
    LoseScreen = 3,
    RateUs = 4,
    DebugScreen = 5,
    BonusScreen = 6,
    ReviveScreen = 7,
    // The desktop's "quit?" question (Escape).
    QuitScreen = 8,
};

// The member's name ("WinScreen"); "WindowType(?)" for a value outside the enumeration.
std::string_view WindowTypeName(WindowType type);
std::optional<WindowType> WindowTypeFromName(std::string_view name);

}  // namespace game
