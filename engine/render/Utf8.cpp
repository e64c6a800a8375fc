#include "engine/render/Utf8.h"

namespace engine {

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        return lead;
    }
    // Well-formed sequences: the length by the lead byte, and the narrower range of the
    // second byte that rules out overlong forms, surrogates and values past U+10FFFF.
    int continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return REPLACEMENT_CHARACTER;
    }
    for (int i = 0; i < continuations; ++i) {
        if (pos >= text.size()) {
            return REPLACEMENT_CHARACTER;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < low || byte > high) {
            return REPLACEMENT_CHARACTER;  // the offending byte starts the next character
        }
        value = (value << 6) | (byte & 0x3F);
        ++pos;
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

}  // namespace engine
