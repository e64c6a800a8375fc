#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/kit/analytics/AnalyticsRecords.h"

namespace game {

// One JSON object per record, as queued and as the collector receives it: "kind" is "init"
// for the start-up record and "event" for an event record; the other keys are the field names.
nlohmann::json ToJson(const AnalyticsEventRecord& record);
nlohmann::json ToJson(const AnalyticsStartRecord& record);

}  // namespace game
