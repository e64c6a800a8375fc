#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "game/kit/RemoteConfig.h"
#include "game/kit/RuntimeInfo.h"
#include "game/kit/analytics/AnalyticsSource.h"

namespace game {

// The analytics' view of the kit: its run-time information, application key and remote
// configuration, the engine's device facts and the crash reports in the data folder.
class KitAnalyticsSource : public AnalyticsSource {
  public:
    struct Getters {
        std::function<bool()> runtimeInfoReady;
        std::function<const ::game::RuntimeInfo&()> runtimeInfo;
        std::function<std::string()> appKey;
        std::function<const RemoteConfig&()> remoteConfig;
    };

    KitAnalyticsSource(Getters getters, std::filesystem::path crashFolder)
        : getters(std::move(getters)), crashFolder(std::move(crashFolder)) {}

    bool IsRuntimeInfoReady() const override;
    AnalyticsRuntimeInfo RuntimeInfo() const override;
    std::string AppKey() const override;
    int Segment() const override;
    int TrackWaterfall() const override;
    std::string EngineDeviceOs() const override;
    std::string EngineDeviceModel() const override;
    std::string EngineAppVersion() const override;
    std::string EngineVersion() const override;
    std::vector<KeptCrashReport> CrashReports() const override;
    void RemoveCrashReport(const KeptCrashReport& report) override;

  private:
    Getters getters;
    std::filesystem::path crashFolder;
};

}  // namespace game
