#pragma once

#include <memory>

#include "engine/queue/DurableQueue.h"
#include "game/kit/analytics/AnalyticsLibrary.h"

namespace game {

// The analytics library on the desktop: every record goes into a durable queue in the
// player's data folder, from which the uploader sends it.
class QueuedAnalyticsLibrary : public AnalyticsLibrary {
  public:
    explicit QueuedAnalyticsLibrary(std::shared_ptr<engine::DurableQueue> queue)
        : queue(std::move(queue)) {}

    void init(const AnalyticsStartRecord& record) override;
    void trackFull(const AnalyticsEventRecord& record) override;

  private:
    std::shared_ptr<engine::DurableQueue> queue;
};

}  // namespace game
