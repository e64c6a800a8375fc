#pragma once

#include <string>
#include <string_view>

namespace game {

// The pattern with every "{0}" replaced by the value.
std::string FormatText(std::string_view pattern, std::string_view value);

}  // namespace game
