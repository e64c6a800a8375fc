/*
 * Turns the text naming a fault into a ServerFault by exact, case-sensitive comparison, with a
 * number parsed only after "delay:"; error is written only on failure.
 */
#include "tools/servers/ServerFault.h"

#include <charconv>

namespace servers {

std::optional<ServerFault> ParseServerFault(std::string_view text, std::string& error) {
    using Kind = ServerFault::Kind;
    if (text == "never") {
        return ServerFault{Kind::Never};
    }
    if (text == "500") {
        return ServerFault{Kind::Status500};
    }
    if (text == "html") {
        return ServerFault{Kind::Html};
    }
    if (text == "truncated") {
        return ServerFault{Kind::Truncated};
    }
    if (text == "huge") {
        return ServerFault{Kind::Huge};
    }
    constexpr std::string_view DELAY = "delay:";
    if (text.starts_with(DELAY)) {
        const std::string_view number = text.substr(DELAY.size());
        int milliseconds = -1;
        // from_chars skips no spaces and stops at the first non-digit, so end must reach the end
        // of the text: "delay:250" gives 250, while "delay:5s" stops at the "s" and fails. An
        // empty or overflowing number sets ec.
        const auto [end, ec] =
            std::from_chars(number.data(), number.data() + number.size(), milliseconds);
        if (ec == std::errc() && end == number.data() + number.size() && milliseconds >= 0 &&
            milliseconds <= 600000) {
            return ServerFault{Kind::Delay, milliseconds};
        }
        error = "delay:MS needs 0 to 600000 milliseconds";
        return std::nullopt;
    }
    error = "the fault is one of never, delay:MS, 500, html, truncated, huge";
    return std::nullopt;
}

}  // namespace servers
