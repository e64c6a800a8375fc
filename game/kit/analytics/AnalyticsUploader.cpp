/*
 * Delivers queued analytics records by HTTP POST and removes them once the collector confirms
 * their number. Pump reads a batch when no request is out and the waiting time is over; the
 * transport's completion then leads to Finish, which clears the way for the next batch, sets a
 * growing pause or stops sending for the run. Time comes only from the values given to Pump, so
 * all pauses follow the caller's clock.
 */
#include "game/kit/analytics/AnalyticsUploader.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/common/CustomDebug.h"
#include "game/kit/ServiceAddress.h"

namespace game {

namespace {

// Empty when the base address cannot take a path.
std::string BatchUrl(std::string base) {
    if (!ServiceAddressProblem(base).empty()) {
        return {};
    }
    // Trailing slashes are dropped so that the path is joined with exactly one.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + "/batch";
}

// The collector acknowledges with {"accepted": n}: the count it took, or none when the answer
// is no acknowledgement at all.
std::optional<std::int64_t> Acknowledged(const CollectorTransport::Outcome& outcome) {
    if (!outcome.ok) {
        return std::nullopt;
    }
    // Parsing without exceptions turns broken text into a value that is no object, so it ends as
    // no acknowledgement. A count sent as "3" or 3.0 is refused too.
    auto answer = nlohmann::json::parse(outcome.body, nullptr, false);
    if (!answer.is_object() || !answer.contains("accepted") ||
        !answer["accepted"].is_number_integer()) {
        return std::nullopt;
    }
    return answer["accepted"].get<std::int64_t>();
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(std::shared_ptr<engine::DurableQueue> queue,
                                     std::string collectorUrl,
                                     std::shared_ptr<CollectorTransport> transport,
                                     std::string sender)
    : queue(std::move(queue)),
      batchUrl(BatchUrl(collectorUrl)),
      sender(std::move(sender)),
      transport(std::move(transport)),
      self(std::make_shared<AnalyticsUploader*>(this)) {
    if (batchUrl.empty()) {
        stopped = true;
        engine::Log::Error("analytics: the collector address " + collectorUrl + " " +
                           ServiceAddressProblem(collectorUrl) +
                           "; nothing is sent, the records stay queued");
    }
}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Pump(double now) {
    // Kept even when nothing is sent, because Finish measures its pause from the latest frame.
    lastNow = now;
    if (inFlight || stopped || now < nextAttemptAt || !queue || !transport) {
        return;
    }
    auto entries = queue->Front(BATCH_SIZE);
    if (entries.empty()) {
        nextAttemptAt = now + IDLE_SECONDS;
        return;
    }
    nlohmann::json records = nlohmann::json::array();
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> unreadable;
    for (const auto& entry : entries) {
        auto record = nlohmann::json::parse(entry.text, nullptr, false);
        if (!record.is_object()) {
            // It could never be delivered and would hold back everything behind it.
            unreadable.push_back(entry.id);
            continue;
        }
        record["queueId"] = entry.id;
        records.push_back(std::move(record));
        ids.push_back(entry.id);
    }
    if (!unreadable.empty()) {
        CustomDebug::LogWarning("analytics: dropping " + std::to_string(unreadable.size()) +
                                " unreadable queued records");
        queue->Remove(unreadable);
    }
    if (ids.empty()) {
        // The whole batch was unreadable. No pause is set, so the next Pump goes straight on to
        // the records behind it.
        return;
    }
    nlohmann::json batch = {
        {"sender", sender}, {"queue", queue->Identity()}, {"records", std::move(records)}};
    // With the default handler, invalid UTF-8 in a record would throw here; replacing the bad
    // bytes keeps the batch deliverable.
    std::string body = batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    inFlight = true;
    std::weak_ptr<AnalyticsUploader*> alive = self;
    transport->Post(batchUrl, body,
                    [alive, ids = std::move(ids), now](const CollectorTransport::Outcome& outcome) {
                        // The lock proves the uploader existed at this moment but does not keep it
                        // alive, so this relies on completions running on the main thread.
                        if (auto uploader = alive.lock()) {
                            (*uploader)->Finish(ids, outcome, now);
                        }
                    });
}

// Only lifts the waiting time: the caller must still call Pump, and a request already out still
// has to finish first.
bool AnalyticsUploader::SendNowForExit() {
    if (stopped || retryDelay > 0.0 || !queue || !transport) {
        return false;
    }
    nextAttemptAt = 0.0;
    return true;
}

bool AnalyticsUploader::Drained() const {
    return !inFlight && (!queue || queue->Front(1).empty());
}

void AnalyticsUploader::Finish(const std::vector<std::int64_t>& ids,
                               const CollectorTransport::Outcome& outcome, double sentAt) {
    inFlight = false;
    // A batch sent at 10 s and answered after the Pump at 12 s counts its pause from 12 s.
    double now = std::max(lastNow, sentAt);
    const std::optional<std::int64_t> accepted = Acknowledged(outcome);
    // The count must match the whole batch; 99 of 100 sends all of them again. A failed removal is
    // treated the same way, as the records are still queued.
    if (accepted == static_cast<std::int64_t>(ids.size()) && queue->Remove(ids)) {
        ++acceptedBatches;
        unacknowledgedInARow = 0;
        retryDelay = 0.0;
        nextAttemptAt = now;
        return;
    }
    ++failedBatches;
    // Only successful answers without an acknowledgement add up; a failed request or a wrong count
    // starts the row again from zero.
    unacknowledgedInARow = outcome.ok && !accepted ? unacknowledgedInARow + 1 : 0;
    if (unacknowledgedInARow >= UNACKNOWLEDGED_LIMIT) {
        stopped = true;
        engine::Log::Error("analytics: " + batchUrl +
                           " answers without the collector's acknowledgement; nothing more "
                           "is sent this run, the records stay queued");
        return;
    }
    // The pauses run 1, 2, 4, 8, 16, 32 and then 60 s, where doubling to 64 meets the limit. An
    // accepted batch resets them.
    retryDelay =
        retryDelay <= 0.0 ? FIRST_RETRY_SECONDS : std::min(retryDelay * 2.0, MAX_RETRY_SECONDS);
    nextAttemptAt = now + retryDelay;
    CustomDebug::LogWarning(
        "analytics batch not accepted (" +
        (outcome.error.empty() ? "status " + std::to_string(outcome.status) : outcome.error) +
        "); retrying in " + std::to_string(retryDelay) + " s");
}

}  // namespace game
