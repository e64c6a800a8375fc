#include "game/kit/analytics/QueuedAnalyticsLibrary.h"

#include "game/kit/analytics/AnalyticsRecordJson.h"

namespace game {

namespace {

// Texts from outside (remote data, crash reports) may hold bytes that are not UTF-8; they are
// replaced rather than dropping the record.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void QueuedAnalyticsLibrary::init(const AnalyticsStartRecord& record) {
    queue->Append(Dump(ToJson(record)));
}

void QueuedAnalyticsLibrary::trackFull(const AnalyticsEventRecord& record) {
    queue->Append(Dump(ToJson(record)));
}

}  // namespace game
