#pragma once

#include <functional>
#include <string>

namespace game {

// How a batch reaches the collector: one POST of a JSON body. The completion runs later, on
// the main thread, exactly once.
class CollectorTransport {
  public:
    struct Outcome {
        bool ok = false;  // the request went through and the status was 2xx
        int status = 0;
        std::string body;
        std::string error;
    };
    using Completion = std::function<void(const Outcome&)>;

    virtual ~CollectorTransport() = default;
    virtual void Post(const std::string& url, const std::string& jsonBody,
                      Completion completion) = 0;
};

}  // namespace game
