#include "game/kit/analytics/QueuedAnalyticsLibrary.h"

#include "game/common/CustomDebug.h"
#include "game/kit/analytics/AnalyticsRecordJson.h"

namespace game {

namespace {

// Texts from outside (remote data, crash reports) may hold bytes that are not UTF-8; they are
// replaced rather than dropping the record.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

QueuedAnalyticsLibrary::QueuedAnalyticsLibrary(std::shared_ptr<engine::DurableQueue> queue,
                                               size_t maxKept)
    : queue(std::move(queue)), maxKept(maxKept) {
    this->queue->TrimOldest(maxKept);
}

void QueuedAnalyticsLibrary::Append(const std::string& text) {
    queue->Append(text);
    if (++sinceTrim >= TRIM_EVERY) {
        sinceTrim = 0;
        if (size_t dropped = queue->TrimOldest(maxKept); dropped > 0) {
            CustomDebug::LogWarning("analytics: the queue is full; dropped the " +
                                    std::to_string(dropped) + " oldest records");
        }
    }
}

void QueuedAnalyticsLibrary::init(const AnalyticsStartRecord& record) {
    Append(Dump(ToJson(record)));
}

void QueuedAnalyticsLibrary::trackFull(const AnalyticsEventRecord& record) {
    Append(Dump(ToJson(record)));
}

}  // namespace game
