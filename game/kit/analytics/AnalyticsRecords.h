#pragma once

#include <string>

namespace game {

// The flat event record the kit hands to its analytics library, fields in the order of the
// library's "trackFull" call.
struct AnalyticsEventRecord {
    std::string appKey;
    std::string idfa;
    std::string device_id;
    std::string device_os;
    std::string device_name;
    std::string version;
    int segment = 0;
    std::string eventName;
    int param1 = 0;
    int param2 = 0;
    std::string extra;
    int param3 = 0;
    int param4 = 0;
    std::string extra2;
    std::string tag;
    int level = 0;
    int scurrency = 0;
    int hcurrency = 0;

    friend bool operator==(const AnalyticsEventRecord&, const AnalyticsEventRecord&) = default;
};

// The start-up record: the arguments of the library's "init" call.
struct AnalyticsStartRecord {
    std::string appKey;
    std::string version;
    std::string appVersion;
    int track_waterfall = 0;

    friend bool operator==(const AnalyticsStartRecord&, const AnalyticsStartRecord&) = default;
};

}  // namespace game
