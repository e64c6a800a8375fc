#pragma once

#include <string>
#include <vector>

namespace engine {

enum class TextInputKey { None, Backspace, Return };

// One keyboard entry for a text field: typed UTF-8 text, or an editing key.
struct TextInputEvent {
    std::string text;
    TextInputKey key = TextInputKey::None;

    friend bool operator==(const TextInputEvent&, const TextInputEvent&) = default;
};

// The queue of typed text for UI text fields. The window layer pushes the platform's text
// input here (tests push directly); the editing keys Backspace and Return come from
// Input's key presses. Every frame the event system takes the queued text, appends the
// editing keys that went down in that frame, and hands the lot to the focused field.
// Text that no field takes is dropped.
class TextInput {
  public:
    // Oldest entries are dropped beyond this (nothing is reading the queue).
    static constexpr size_t MAX_QUEUED = 256;

    static void PushText(std::string utf8);
    // Everything queued, oldest first; the queue is empty afterwards.
    static std::vector<TextInputEvent> Take();
    static void Clear();

    // Whether a text field is being edited: the window layer may start its text input
    // (an on-screen keyboard) while this holds.
    static bool IsWanted();
    static void SetWanted(bool wanted);
};

}  // namespace engine
