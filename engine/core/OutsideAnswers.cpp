/*
 * Sends a question through the installed answerer when there is one, and otherwise calls `ask`
 * directly.
 */
#include "engine/core/OutsideAnswers.h"

namespace engine {

namespace {
OutsideAnswers* current = nullptr;
}

void OutsideAnswers::SetCurrent(OutsideAnswers* answers) {
    current = answers;
}

std::string AskOutside(std::string_view question, const std::function<std::string()>& ask) {
    return current ? current->Answer(question, ask) : ask();
}

}  // namespace engine
