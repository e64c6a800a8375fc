/*
 * Turns text between UTF-8 and 16-bit characters, and uses both directions to store a glyph
 * entry's character as text. Writing encodes the character; reading decodes the text again and
 * keeps its first character.
 */
#include "game/presentation/text/CharInfo.h"

#include "engine/render/Utf8.h"

namespace game {

namespace {
constexpr char16_t REPLACEMENT = 0xFFFD;
}

std::u16string DecodeUtf8(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = engine::NextCodePoint(text, i);
        // The 3D text's glyph table has one UTF-16 unit per character.
        out.push_back(code > 0xFFFF ? REPLACEMENT : static_cast<char16_t>(code));
    }
    return out;
}

std::string EncodeUtf8(char16_t character) {
    std::string out;
    const auto code = static_cast<unsigned>(character);
    // The size of the code picks one, two or three bytes: 0xE9 is under 0x800, so it becomes 0xC3
    // (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
}

void CharInfo::Visit(engine::FieldVisitor& v) {
    std::string text = EncodeUtf8(number);
    v.Field("number", text);
    if (v.IsReading()) {
        const std::u16string decoded = DecodeUtf8(text);
        // Empty text gives 0; of longer text just the first character counts.
        number = decoded.empty() ? 0 : decoded.front();
    }
    v.Field("meshFilterPrefab", meshFilterPrefab);
}

}  // namespace game
