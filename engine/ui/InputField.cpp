/*
 * Edits one line of UTF-8 text at its end and mirrors it into a text component and a placeholder.
 * Typed and assigned text both pass through Accept, which filters by content type and length. The
 * focused flag marks an edit under way; it gates typing and pairs each text input request with one
 * release.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiText.h"

namespace engine {
namespace {

// Reads the length from the lead byte, so `at` must be below the size and at the start of a
// sequence. For example 0xC3 >> 5 is 6, giving 2 bytes.
size_t CodePointLength(const std::string& utf8, size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    // A truncated sequence at the end counts as what is left of it.
    return std::min(length, utf8.size() - at);
}

size_t CountCodePoints(const std::string& utf8) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); i += CodePointLength(utf8, i)) {
        ++count;
    }
    return count;
}

void RemoveLastCodePoint(std::string& utf8) {
    // Continuation bytes have the form 10xxxxxx and go first, then the lead byte: C3 A9 loses A9,
    // then C3, as one character.
    while (!utf8.empty() && (static_cast<unsigned char>(utf8.back()) & 0xC0) == 0x80) {
        utf8.pop_back();
    }
    if (!utf8.empty()) {
        utf8.pop_back();
    }
}

}  // namespace

void InputField::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    v.Field("text", text);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("contentType", contentType);
    v.Field("characterLimit", characterLimit);
}

// Rejected pieces are skipped without using up the limit. With IntegerNumber, a limit of 3 and an
// empty base, "12a45" yields "124": the letter is dropped, and the 5 meets a full count.
std::string InputField::Accept(const std::string& base, const std::string& value) const {
    std::string result = base;
    size_t count = CountCodePoints(result);
    for (size_t i = 0; i < value.size();) {
        const size_t length = CodePointLength(value, i);
        const std::string piece = value.substr(i, length);
        i += length;
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) {
            break;
        }
        const char c = piece[0];
        if (piece.size() == 1 && static_cast<unsigned char>(c) < 0x20) {
            continue;  // one line: no control characters
        }
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = c >= '0' && c <= '9';
            // A minus counts only as the very first character of base and value together, so one
            // typed after digits is dropped.
            const bool sign = c == '-' && result.empty();
            if (piece.size() != 1 || !(digit || sign)) {
                continue;
            }
        }
        result += piece;
        ++count;
    }
    return result;
}

void InputField::SetText(std::string value) {
    // The comparison uses the filtered result, so a value that filters down to the current text
    // raises nothing.
    const std::string before = text;
    SetTextWithoutNotify(std::move(value));
    if (text != before) {
        onValueChanged.Raise(text);
    }
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Accept({}, value);
    ShowText();
}

void InputField::ActivateInputField() {
    // A press can select the field and the click then activates it again; the focused check makes
    // the second call do nothing.
    if (focused || !IsInteractable()) {
        return;
    }
    focused = true;
    TextInput::SetWanted(true);
}

void InputField::DeactivateInputField() {
    if (!focused) {
        return;
    }
    // Cleared before the event, so a listener that calls this again does not raise onEndEdit
    // twice.
    focused = false;
    TextInput::SetWanted(false);
    onEndEdit.Raise(text);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnUpdateSelected(std::span<const TextInputEvent> typed) {
    if (!focused || !IsInteractable()) {
        return;
    }
    for (const TextInputEvent& entry : typed) {
        if (!focused) {
            break;  // Return ended the edit; the rest is not for this field
        }
        switch (entry.key) {
            case TextInputKey::None: {
                // Accept only ever appends to its base, so an equal result means nothing typed was
                // accepted.
                std::string next = Accept(text, entry.text);
                if (next != text) {
                    text = std::move(next);
                    ShowText();
                    onValueChanged.Raise(text);
                }
                break;
            }
            case TextInputKey::Backspace:
                if (!text.empty()) {
                    RemoveLastCodePoint(text);
                    ShowText();
                    onValueChanged.Raise(text);
                }
                break;
            case TextInputKey::Return:
                DeactivateInputField();
                break;
        }
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Visit reads the text without showing it, so the display is brought in line here.
    ShowText();
}

void InputField::OnDisable() {
    // Disabling the field in mid-edit still releases text input and raises onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ShowText() {
    if (textComponent) {
        textComponent->text = text;
    }
    if (placeholder) {
        placeholder->SetEnabled(text.empty());
    }
}

}  // namespace engine
