#pragma once

#include "game/kit/analytics/CollectorTransport.h"

namespace game {

// Sends batches through the engine's web requests; answers arrive on the main thread.
class HttpCollectorTransport : public CollectorTransport {
  public:
    static constexpr double TIMEOUT_SECONDS = 15.0;
    static constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;

    void Post(const std::string& url, const std::string& jsonBody, Completion completion) override;
};

}  // namespace game
