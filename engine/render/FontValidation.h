#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// stb_truetype follows every offset in a font without checking it. This walks the tables
// the game's text reads (the directory, head, hhea, hmtx, maxp, OS/2, cmap, loca, glyf, and
// kern or GPOS for kerning) the way stb_truetype will, and checks that every read stays
// inside its table, every glyph outline parses inside its bytes, composite glyphs neither
// loop nor nest deeply, and no glyph or advance is out of proportion to the em square.
// Empty when the font is safe to hand to stb_truetype; otherwise the first fault, for a
// message such as "Font X: is not a usable font: <fault>". TrueType outlines only.
std::string ValidateFont(std::span<const std::uint8_t> bytes);

}  // namespace engine
