#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Answers the game takes from the device and the world (its model, language, network, a new
// identifier). A session record keeps each answer; a replay gives the kept one back without
// asking. See engine/replay.
class OutsideAnswers {
  public:
    virtual ~OutsideAnswers() = default;
    // `ask` gives the live answer.
    virtual std::string Answer(std::string_view question,
                               const std::function<std::string()>& ask) = 0;

    // Not owned; nullptr for none (answers are asked live).
    static void SetCurrent(OutsideAnswers* answers);
};

// The answer to `question`: asked live, unless a record or a replay stands between.
std::string AskOutside(std::string_view question, const std::function<std::string()>& ask);

}  // namespace engine
