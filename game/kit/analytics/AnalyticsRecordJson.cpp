/*
 * Turns the two record structs into flat JSON objects, which QueuedAnalyticsLibrary queues as text
 * and AnalyticsUploader parses again before sending.
 */
#include "game/kit/analytics/AnalyticsRecordJson.h"

namespace game {

// The nested list becomes an object only because each inner pair starts with a string; one other
// kind of first element would make it an array, which the uploader drops as unreadable.
nlohmann::json ToJson(const AnalyticsEventRecord& r) {
    return {{"kind", "event"},          {"appKey", r.appKey},
            {"idfa", r.idfa},           {"device_id", r.device_id},
            {"device_os", r.device_os}, {"device_name", r.device_name},
            {"version", r.version},     {"segment", r.segment},
            {"eventName", r.eventName}, {"param1", r.param1},
            {"param2", r.param2},       {"extra", r.extra},
            {"param3", r.param3},       {"param4", r.param4},
            {"extra2", r.extra2},       {"tag", r.tag},
            {"level", r.level},         {"scurrency", r.scurrency},
            {"hcurrency", r.hcurrency}};
}

nlohmann::json ToJson(const AnalyticsStartRecord& r) {
    return {{"kind", "init"},
            {"appKey", r.appKey},
            {"version", r.version},
            {"appVersion", r.appVersion},
            {"track_waterfall", r.track_waterfall}};
}

}  // namespace game
