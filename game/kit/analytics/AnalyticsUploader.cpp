#include "game/kit/analytics/AnalyticsUploader.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/common/CustomDebug.h"

namespace game {

namespace {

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
                                     std::shared_ptr<CollectorTransport> transport)
    : queue(std::move(queue)),
      batchUrl(BatchUrl(std::move(collectorUrl))),
      transport(std::move(transport)),
      self(std::make_shared<AnalyticsUploader*>(this)) {}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Pump(double now) {
    lastNow = now;
    if (inFlight || now < nextAttemptAt || !queue || !transport) {
        return;
    }
    auto entries = queue->Front(BATCH_SIZE);
    if (entries.empty()) {
        nextAttemptAt = now + IDLE_SECONDS;
        return;
    }
    std::string body = "{\"records\":[";
    std::vector<std::int64_t> ids;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            body += ',';
        }
        // Each entry is already one JSON object.
        body += entries[i].text;
        ids.push_back(entries[i].id);
    }
    body += "]}";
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
    double now = std::max(lastNow, sentAt);
    if (AcceptedAll(outcome, ids.size()) && queue->Remove(ids)) {
        ++acceptedBatches;
        retryDelay = 0.0;
        nextAttemptAt = now;
        return;
    }
    ++failedBatches;
    retryDelay =
        retryDelay <= 0.0 ? FIRST_RETRY_SECONDS : std::min(retryDelay * 2.0, MAX_RETRY_SECONDS);
    nextAttemptAt = now + retryDelay;
    CustomDebug::LogWarning(
        "analytics batch not accepted (" +
        (outcome.error.empty() ? "status " + std::to_string(outcome.status) : outcome.error) +
        "); retrying in " + std::to_string(retryDelay) + " s");
}

}  // namespace game
