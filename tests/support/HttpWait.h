#pragma once

#include <chrono>
#include <functional>

#include "engine/net/HttpClient.h"

namespace testing_support {

// Pumps the client's transfers (waiting on its sockets) until done() holds or the real-time
// limit passes; true when done() held.
inline bool PumpUntil(engine::HttpClient& client, const std::function<bool()>& done,
                      double limitSeconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        client.Pump(0.05);
        client.DeliverCompletions();
    }
    return true;
}

}  // namespace testing_support
