/*
 * Plays clicks, typed text and key presses into a toggle and an input field and checks their
 * state, visuals and events. Input is injected first and then a frame is stepped, because the
 * controls react to it during the step. A field takes text only between the click that focuses it
 * and the Return or outside click that ends the edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

class ControlsTest : public engine::testing::UiFixture {
  protected:
    ControlsTest() { MakeEventSystem(); }

    // Builds a field over x 100 to 500 and y 200 to 280 with its label and hint as children. Its
    // events are logged in changes and ends, which aren't cleared between fields of one test.
    Handle<InputField> MakeField(InputField::ContentType type = InputField::ContentType::Standard) {
        auto rect = Box("field", {100, 200}, {400, 80});
        rect->Owner().AddComponent<UiImage>();
        auto label = Box("label", {0, 0}, {400, 80}, rect->GameObject());
        auto field = rect->Owner().AddComponent<InputField>();
        field->textComponent = label->Owner().AddComponent<UiText>();
        auto hint = Box("hint", {0, 0}, {400, 80}, rect->GameObject());
        field->placeholder = hint->Owner().AddComponent<UiText>();
        field->contentType = type;
        field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); });
        return field;
    }
    void Type(const std::string& text) {
        TextInput::PushText(text);
        Step();
    }
    // The key goes down and up in separate frames, so a later press of the same key counts as a
    // new one.
    void Press(KeyCode key) {
        InputSystem::Inject().KeyDown(key);
        Step();
        InputSystem::Inject().KeyUp(key);
        Step();
    }

    const Vector2 onField{150, 230};
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
    auto rect = Box("toggle", {100, 200}, {100, 100});
    rect->Owner().AddComponent<UiImage>();
    auto mark =
        Box("mark", {0, 0}, {100, 100}, rect->GameObject())->Owner().AddComponent<UiImage>();
    // The mark covers the whole toggle, so it is kept out of hit testing and clicks reach the
    // toggle below.
    mark->raycastTarget = false;
    auto toggle = rect->Owner().AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> values;
    toggle->onValueChanged.Add([&](bool on) { values.push_back(on); });

    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(mark->RendererColor().a, 0.0f);
    Click({150, 250});
    Click({150, 250});
    // Two clicks give two events; the silent setter before them left no entry.
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_EQ(values, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(mark->RendererColor().a, 1.0f);

    toggle->interactable = false;
    Click({150, 250});
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(ControlsTest, InputFieldTakesTypingUntilReturn) {
    auto field = MakeField();
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(field->placeholder->Enabled());

    Click(onField);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(TextInput::IsWanted());
    Type("ab");
    Type("ç");
    Press(KeyCode::Backspace);  // removes the whole two-byte character
    Type("c");
    EXPECT_EQ(field->Text(), "abc");
    EXPECT_EQ(field->textComponent->text, "abc");
    EXPECT_FALSE(field->placeholder->Enabled());
    // One event for each change, with the whole new text. The text typed before the focus is
    // dropped, not saved up for later.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abç", "ab", "abc"}));

    Press(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(TextInput::IsWanted());
    EXPECT_EQ(ends, std::vector<std::string>{"abc"});
    Type("more");
    EXPECT_EQ(field->Text(), "abc");
}

TEST_F(ControlsTest, PressingElsewhereEndsTheEdit) {
    auto field = MakeField();
    Click(onField);
    Type("7");
    Click({900, 1500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"7"});
}

TEST_F(ControlsTest, InputFieldFiltersByContentTypeAndLimit) {
    struct Case {
        const char* name;
        InputField::ContentType type;
        // Zero means no limit: the first case keeps four characters with it.
        int limit;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"integer keeps digits and a leading minus", InputField::ContentType::IntegerNumber, 0,
         "-1a2-3.", "-123"},
        {"limit counts code points", InputField::ContentType::Standard, 3, "äbcd", "äbc"},
        {"one line: control characters dropped", InputField::ContentType::Standard, 0, "a\nb\tc",
         "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = MakeField(c.type);
        field->characterLimit = c.limit;
        // Each case goes in twice, once set by code and once typed, since both ways must filter
        // alike. A second minus is dropped, so "-1a2-3." becomes "-123".
        field->SetText(c.typed);
        EXPECT_EQ(field->Text(), c.expected);
        field->SetText("");
        Click(onField);
        Type(c.typed);
        EXPECT_EQ(field->Text(), c.expected);
        // The next field is placed on the same spot, so this one has to go before the next click.
        DestroyImmediate(field->GameObject());
    }
}

}  // namespace
