#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The plain-text pieces of the stored level lists.
namespace DecimalText {

// Every piece between separators, empty pieces included ("5;;7" gives "5", "", "7").
std::vector<std::string_view> Split(std::string_view text, char separator);

// A 32-bit decimal integer with optional surrounding blanks and a leading sign; none for
// anything else (empty, not a number, out of range).
std::optional<int> ParseInt32(std::string_view text);

}  // namespace DecimalText
}  // namespace game
