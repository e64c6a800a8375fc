#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/queue/DurableQueue.h"
#include "game/kit/analytics/CollectorTransport.h"

namespace game {

// Sends the queued records to the collector in batches, one request at a time. A batch is
// removed from the queue only after the collector accepted all of it; a refused or failed
// batch is sent again after a pause that doubles up to a minute. Nothing is lost when the
// game stops: what was not accepted is still queued at the next start.
class AnalyticsUploader {
  public:
    static constexpr size_t BATCH_SIZE = 100;
    static constexpr double FIRST_RETRY_SECONDS = 1.0;
    static constexpr double MAX_RETRY_SECONDS = 60.0;
    // Between looks at an empty queue.
    static constexpr double IDLE_SECONDS = 1.0;

    // `collectorUrl` is the collector's base address; batches go to its path "/batch".
    // Every record goes with its queue number and the batch with `sender` (the device's
    // identifier), so a collector can drop a batch it already took whose answer was lost.
    AnalyticsUploader(std::shared_ptr<engine::DurableQueue> queue, std::string collectorUrl,
                      std::shared_ptr<CollectorTransport> transport, std::string sender = "");
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Once per frame, with a clock in seconds.
    void Pump(double now);

    bool InFlight() const { return inFlight; }
    double RetryDelay() const { return retryDelay; }
    int AcceptedBatches() const { return acceptedBatches; }
    int FailedBatches() const { return failedBatches; }

  private:
    void Finish(const std::vector<std::int64_t>& ids, const CollectorTransport::Outcome& outcome,
                double sentAt);

    std::shared_ptr<engine::DurableQueue> queue;
    std::string batchUrl;
    std::string sender;
    std::shared_ptr<CollectorTransport> transport;
    // Completions that arrive after the uploader is gone find this expired.
    std::shared_ptr<AnalyticsUploader*> self;
    bool inFlight = false;
    double nextAttemptAt = 0.0;
    double retryDelay = 0.0;
    double lastNow = 0.0;
    int acceptedBatches = 0;
    int failedBatches = 0;
};

}  // namespace game
