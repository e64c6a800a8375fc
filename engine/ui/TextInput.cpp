/*
 * Keeps typed text in one queue shared by the whole process: PushText fills it and Take empties
 * it, while a separate flag records whether text is wanted and doesn't affect queueing. The state
 * has no lock, so callers must keep to one thread.
 */
#include "engine/ui/TextInput.h"

#include <deque>
#include <utility>

namespace engine {
namespace {

struct QueueState {
    std::deque<TextInputEvent> queue;
    bool wanted = false;
};

QueueState& State() {
    static QueueState state;
    return state;
}

void Push(TextInputEvent event) {
    auto& queue = State().queue;
    queue.push_back(std::move(event));
    // Drops from the front, so the newest 256 entries survive: the 257th push removes the first.
    while (queue.size() > TextInput::MAX_QUEUED) {
        queue.pop_front();
    }
}

}  // namespace

void TextInput::PushText(std::string utf8) {
    if (!utf8.empty()) {
        Push({std::move(utf8), TextInputKey::None});
    }
}

std::vector<TextInputEvent> TextInput::Take() {
    auto& queue = State().queue;
    std::vector<TextInputEvent> taken(std::make_move_iterator(queue.begin()),
                                      std::make_move_iterator(queue.end()));
    // The loop of moves above leaves emptied events behind in the queue, so they still have to be
    // removed.
    queue.clear();
    return taken;
}

void TextInput::Clear() {
    State().queue.clear();
}

bool TextInput::IsWanted() {
    return State().wanted;
}

void TextInput::SetWanted(bool wanted) {
    State().wanted = wanted;
}

}  // namespace engine
