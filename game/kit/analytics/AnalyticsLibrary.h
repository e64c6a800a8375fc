#pragma once

#include <string>

#include "game/kit/analytics/AnalyticsRecords.h"

namespace game {

// The analytics library's events class: it takes the records and does with them what it
// likes (store, batch, send). The kit looks at nothing it returns.
class AnalyticsLibrary {
  public:
    virtual ~AnalyticsLibrary() = default;
    virtual void init(const AnalyticsStartRecord& record) = 0;
    virtual void trackFull(const AnalyticsEventRecord& record) = 0;
    virtual void trackFirebaseEvent(const std::string& /*eventName*/, const std::string& /*text*/) {
    }
};

}  // namespace game
