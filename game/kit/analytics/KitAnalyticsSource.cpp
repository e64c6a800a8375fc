/*
 * Answers the analytics' questions from three places: the getters for the kit's state, DeviceInfo
 * for the engine's facts and the crash folder for kept reports. The getters are called anew on
 * each request, so changes in the kit show up at once, and an unset getter gives a neutral value.
 */
#include "game/kit/analytics/KitAnalyticsSource.h"

#include "engine/net/CrashReports.h"
#include "engine/net/DeviceInfo.h"

namespace game {

bool KitAnalyticsSource::IsRuntimeInfoReady() const {
    // An unset getter means not ready; calling an empty std::function would throw.
    return getters.runtimeInfoReady && getters.runtimeInfoReady();
}

AnalyticsRuntimeInfo KitAnalyticsSource::RuntimeInfo() const {
    if (!getters.runtimeInfo) {
        return {};
    }
    const auto& info = getters.runtimeInfo();
    // Copied by position into neighbouring strings, so a swapped pair would still compile.
    return {info.version, info.idfa, info.idfv, info.deviceOs, info.deviceModel, info.language};
}

std::string KitAnalyticsSource::AppKey() const {
    return getters.appKey ? getters.appKey() : std::string();
}

int KitAnalyticsSource::Segment() const {
    return getters.remoteConfig ? getters.remoteConfig().runtime.segment : 0;
}

int KitAnalyticsSource::TrackWaterfall() const {
    if (!getters.remoteConfig) {
        return 0;
    }
    const auto& settings = getters.remoteConfig().ads_settings;
    // The ads settings may be absent, which reads as 0.
    return settings ? settings->track_waterfall : 0;
}

std::string KitAnalyticsSource::EngineDeviceOs() const {
    return engine::DeviceInfo::OperatingSystem();
}

std::string KitAnalyticsSource::EngineDeviceModel() const {
    return engine::DeviceInfo::DeviceModel();
}

std::string KitAnalyticsSource::EngineAppVersion() const {
    return engine::DeviceInfo::ApplicationVersion();
}

std::string KitAnalyticsSource::EngineVersion() const {
    // The engine ships with the game and carries its version.
    return "piecewise-engine " + engine::DeviceInfo::ApplicationVersion();
}

std::vector<KeptCrashReport> KitAnalyticsSource::CrashReports() const {
    std::vector<KeptCrashReport> reports;
    if (crashFolder.empty()) {
        return reports;
    }
    for (const auto& report : engine::KeptCrashReports(crashFolder)) {
        // The file path serves as the id, from which RemoveCrashReport finds the file again.
        reports.push_back({report.file.string(), std::to_string(report.time), report.text});
    }
    return reports;
}

void KitAnalyticsSource::RemoveCrashReport(const KeptCrashReport& report) {
    engine::CrashReport stored;
    stored.file = report.id;
    engine::RemoveCrashReport(stored);
}

}  // namespace game
