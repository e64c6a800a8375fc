/*
 * Pump takes up to BATCH_SIZE entries from the front of the queue, posts them as one JSON body and
 * sets inFlight, which blocks further sends until Finish handles the answer. The entries stay
 * queued meanwhile. Finish removes them or lengthens the pause, and nextAttemptAt carries that
 * result to the next Pump.
 */
#include "game/kit/analytics/AnalyticsUploader.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/common/CustomDebug.h"

namespace game {

namespace {

// Trailing slashes go first, so "host" and "host//" both give "host/batch".
std::string BatchUrl(std::string base) {
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + "/batch";
}

// The collector answers {"accepted": n}; a batch counts only when all of it was taken.
bool AcceptedAll(const CollectorTransport::Outcome& outcome, size_t count) {
    if (!outcome.ok) {
        return false;
    }
    // With exceptions off, a malformed body parses to a discarded value, which fails the object
    // test below and counts as not accepted.
    auto answer = nlohmann::json::parse(outcome.body, nullptr, false);
    if (!answer.is_object() || !answer.contains("accepted") ||
        !answer["accepted"].is_number_integer()) {
        return false;
    }
    return answer["accepted"].get<std::int64_t>() == static_cast<std::int64_t>(count);
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(std::shared_ptr<engine::DurableQueue> queue,
                                     std::string collectorUrl,
                                     std::shared_ptr<CollectorTransport> transport,
                                     std::string sender)
    : queue(std::move(queue)),
      batchUrl(BatchUrl(std::move(collectorUrl))),
      sender(std::move(sender)),
      transport(std::move(transport)),
      self(std::make_shared<AnalyticsUploader*>(this)) {}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Pump(double now) {
    // Updated even while a request is in flight, because Finish has no clock of its own and
    // measures the pause from here.
    lastNow = now;
    if (inFlight || now < nextAttemptAt || !queue || !transport) {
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
        // Added at send time, since the number exists only once the record is queued.
        record["queueId"] = entry.id;
        records.push_back(std::move(record));
        ids.push_back(entry.id);
    }
    if (!unreadable.empty()) {
        CustomDebug::LogWarning("analytics: dropping " + std::to_string(unreadable.size()) +
                                " unreadable queued records");
        queue->Remove(unreadable);
    }
    // The whole batch was unreadable. nextAttemptAt stays as it is, so the next Pump goes straight
    // on to the entries behind it.
    if (ids.empty()) {
        return;
    }
    nlohmann::json batch = {{"sender", sender}, {"records", std::move(records)}};
    // Invalid UTF-8 is replaced, as a strict dump would throw.
    std::string body = batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    inFlight = true;
    std::weak_ptr<AnalyticsUploader*> alive = self;
    transport->Post(batchUrl, body,
                    [alive, ids = std::move(ids), now](const CollectorTransport::Outcome& outcome) {
                        if (auto uploader = alive.lock()) {
                            (*uploader)->Finish(ids, outcome, now);
                        }
                    });
}

void AnalyticsUploader::Finish(const std::vector<std::int64_t>& ids,
                               const CollectorTransport::Outcome& outcome, double sentAt) {
    inFlight = false;
    // The pause runs from the latest Pump, not from the send: sent at 10 and answered at 14, a
    // first retry is due at 15.
    double now = std::max(lastNow, sentAt);
    // A failed removal counts as a failed batch too: the entries are still queued and will be sent
    // again.
    if (AcceptedAll(outcome, ids.size()) && queue->Remove(ids)) {
        ++acceptedBatches;
        retryDelay = 0.0;
        nextAttemptAt = now;
        return;
    }
    ++failedBatches;
    // Successive failures wait 1, 2, 4, 8, 16, 32 and then 60 seconds, as 64 is capped.
    retryDelay =
        retryDelay <= 0.0 ? FIRST_RETRY_SECONDS : std::min(retryDelay * 2.0, MAX_RETRY_SECONDS);
    nextAttemptAt = now + retryDelay;
    CustomDebug::LogWarning(
        "analytics batch not accepted (" +
        (outcome.error.empty() ? "status " + std::to_string(outcome.status) : outcome.error) +
        "); retrying in " + std::to_string(retryDelay) + " s");
}

}  // namespace game
