#pragma once

#include <span>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"

namespace engine {

class Graphic;
class UiText;

// A one-line text entry. Clicking it (or selecting it) starts editing: typed text is
// appended at the end, Backspace removes the last character, Return ends the edit, and
// so does pressing anywhere else. The text shows in textComponent; the placeholder
// graphic is shown only while the text is empty.
class InputField : public Selectable, public PointerClickHandler, public UpdateSelectedHandler {
    PW_COMPONENT(InputField)
  public:
    enum class ContentType { Standard, IntegerNumber };

    Handle<UiText> textComponent;
    Handle<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    // Most code points the text may hold; 0 for no limit.
    int characterLimit = 0;
    // The new text after every change by typing or SetText.
    Event<std::string> onValueChanged;
    // The text when an edit ends.
    Event<std::string> onEndEdit;

    void Visit(FieldVisitor& v) override;

    const std::string& Text() const { return text; }
    // Keeps what the content type and the limit allow; raises onValueChanged on a change.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    // Ends the edit (raising onEndEdit) when one is under way.
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected(std::span<const TextInputEvent> typed) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The accepted part of value appended to base.
    std::string Accept(const std::string& base, const std::string& value) const;
    void ShowText();

    std::string text;
    bool focused = false;
};

}  // namespace engine
