#include "game/presentation/text/CharInfo.h"

namespace game {

namespace {
constexpr char16_t REPLACEMENT = 0xFFFD;
}

std::u16string DecodeUtf8(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        bool valid = i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(code > 0xFFFF ? REPLACEMENT : static_cast<char16_t>(code));
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string EncodeUtf8(char16_t character) {
    std::string out;
    const auto code = static_cast<unsigned>(character);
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
        number = decoded.empty() ? 0 : decoded.front();
    }
    v.Field("meshFilterPrefab", meshFilterPrefab);
}

}  // namespace game
