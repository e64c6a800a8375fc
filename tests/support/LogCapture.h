#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

// Collects the errors and warnings the engine logs while it is alive, and puts the earlier
// sink back however the test ends (a failed ASSERT included).
class LogCapture {
  public:
    LogCapture()
        : previous(engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
              if (level == engine::LogLevel::Error) {
                  errors.emplace_back(text);
              } else if (level == engine::LogLevel::Warning) {
                  warnings.emplace_back(text);
              }
          })) {}
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { engine::Log::SetSink(std::move(previous)); }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

  private:
    engine::Log::Sink previous;
};

}  // namespace testing_support
