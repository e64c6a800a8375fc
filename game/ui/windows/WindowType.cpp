/*
 * Translates window types to names and back by a linear search of one table, so the two directions
 * cannot disagree. An unknown value gives a placeholder and an unknown name gives nothing.
 */
#include "game/ui/windows/WindowType.h"

#include <array>
#include <utility>

namespace game {

namespace {

// An enumerator without an entry here is treated as unknown, and WindowManager then refuses a
// prefab that uses it.
constexpr std::array<std::pair<WindowType, std::string_view>, 9> NAMES{{
    {WindowType::MenuScreen, "MenuScreen"},
    {WindowType::GameScreen, "GameScreen"},
    {WindowType::WinScreen, "WinScreen"},
    {WindowType::LoseScreen, "LoseScreen"},
    {WindowType::RateUs, "RateUs"},
    {WindowType::DebugScreen, "DebugScreen"},
    {WindowType::BonusScreen, "BonusScreen"},
    {WindowType::ReviveScreen, "ReviveScreen"},
    {WindowType::QuitScreen, "QuitScreen"},
}};

}  // namespace

std::string_view WindowTypeName(WindowType type) {
    for (const auto& [value, name] : NAMES) {
        if (value == type) {
            return name;
        }
    }
    return "WindowType(?)";
}

std::optional<WindowType> WindowTypeFromName(std::string_view name) {
    for (const auto& [value, text] : NAMES) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace game
