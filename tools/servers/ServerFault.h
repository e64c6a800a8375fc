#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace servers {

// How a development server misbehaves for one run.
struct ServerFault {
    enum class Kind { None, Never, Delay, Status500, Html, Truncated, Huge };
    Kind kind = Kind::None;
    int delayMilliseconds = 0;
};

// "never", "delay:MS", "500", "html", "truncated" or "huge"; none with error set otherwise.
std::optional<ServerFault> ParseServerFault(std::string_view text, std::string& error);

}  // namespace servers
