#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/queue/DurableQueue.h"
#include "game/kit/analytics/CollectorTransport.h"

namespace game {

// Sends the queued records to the collector in batches, one request at a time. A batch is
// removed from the queue only on the collector's acknowledgement, {"accepted": n} with n the
// batch's size; a refused or failed batch is sent again after a pause that doubles up to a
// minute. A 2xx answer without the acknowledgement (a captive portal, a web server at the
// wrong address) keeps the batch too; after UNACKNOWLEDGED_LIMIT of them in a row the address
// is taken for no collector and nothing more is sent this run. A base address holding a
// query or a fragment ("?", "#") cannot take the "/batch" path: nothing is sent then either,
// and that is logged. Nothing is lost when the game stops: what was not accepted is still
// queued at the next start.
class AnalyticsUploader {
  public:
    static constexpr size_t BATCH_SIZE = 100;
    static constexpr double FIRST_RETRY_SECONDS = 1.0;
    static constexpr double MAX_RETRY_SECONDS = 60.0;
    // Between looks at an empty queue.
    static constexpr double IDLE_SECONDS = 1.0;
    static constexpr int UNACKNOWLEDGED_LIMIT = 3;

    // `collectorUrl` is the collector's base address; batches go to its path "/batch".
    // Every record goes with its queue number and the batch with `sender` (the device's
    // identifier) and "queue" (the queue's identity, new with every fresh queue file), so a
    // collector can drop a batch it already took whose answer was lost: (sender, queue,
    // queueId) names one record for good.
    AnalyticsUploader(std::shared_ptr<engine::DurableQueue> queue, std::string collectorUrl,
                      std::shared_ptr<CollectorTransport> transport, std::string sender = "");
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Once per frame, with a clock in seconds.
    void Pump(double now);

    // On the way out: the next Pump sends what is queued at once instead of after the idle
    // pause. False when nothing should be tried (stopped, or backing off from a failure).
    bool SendNowForExit();
    // Everything queued was accepted and nothing is in flight.
    bool Drained() const;

    bool InFlight() const { return inFlight; }
    // Nothing is sent this run (a bad address, or no acknowledgement from it).
    bool Stopped() const { return stopped; }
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
    int unacknowledgedInARow = 0;
    bool stopped = false;
};

}  // namespace game
