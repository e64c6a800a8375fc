#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// The code point starting at pos, moving pos past it. A broken sequence (a stray
// continuation byte, a truncated, overlong or surrogate encoding, a value beyond U+10FFFF)
// becomes one U+FFFD for its longest valid-looking start, so the next character still
// decodes. pos must be < text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace engine
