#pragma once

#include <memory>

#include "engine/queue/DurableQueue.h"
#include "game/kit/analytics/AnalyticsLibrary.h"

namespace game {

// The analytics library on the desktop: every record goes into a durable queue in the
// player's data folder, from which the uploader sends it. Without a collector nothing leaves
// it, so it keeps only the newest MAX_KEPT records (a few megabytes).
class QueuedAnalyticsLibrary : public AnalyticsLibrary {
  public:
    static constexpr size_t MAX_KEPT = 20000;
    // How often the queue is trimmed, in records.
    static constexpr size_t TRIM_EVERY = 100;

    explicit QueuedAnalyticsLibrary(std::shared_ptr<engine::DurableQueue> queue,
                                    size_t maxKept = MAX_KEPT);

    void init(const AnalyticsStartRecord& record) override;
    void trackFull(const AnalyticsEventRecord& record) override;

  private:
    void Append(const std::string& text);

    std::shared_ptr<engine::DurableQueue> queue;
    size_t maxKept;
    size_t sinceTrim = 0;
};

}  // namespace game
