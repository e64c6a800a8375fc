#include "game/ui/windows/TextFormat.h"

namespace game {

// Copies the text between placeholders and appends the value at each one. With "Level {0}" the
// match is at 6 and the search resumes at 9.
std::string FormatText(std::string_view pattern, std::string_view value) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    std::string result;
    size_t from = 0;
    while (true) {
        const size_t at = pattern.find(PLACEHOLDER, from);
        if (at == std::string_view::npos) {
            result.append(pattern.substr(from));
            return result;
        }
        result.append(pattern.substr(from, at - from));
        // The value goes only into the result, so a "{0}" inside it stays as it is.
        result.append(value);
        from = at + PLACEHOLDER.size();
    }
}

}  // namespace game
