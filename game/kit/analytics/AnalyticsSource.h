#pragma once

#include <string>
#include <vector>

namespace game {

// The device facts the records carry, as the kit's run-time information holds them.
struct AnalyticsRuntimeInfo {
    std::string version;
    std::string idfa;
    std::string idfv;
    std::string deviceOs;
    std::string deviceModel;
    std::string language;
};

// A crash report kept from an earlier run.
struct KeptCrashReport {
    std::string id;    // whatever the store needs to remove it
    std::string time;  // when it happened, for the log
    std::string text;
};

// What the analytics needs from the rest of the kit: whether the run-time information is
// ready, the facts themselves, the remote values the records carry, and the engine's own
// facts for the records sent during start-up.
class AnalyticsSource {
  public:
    virtual ~AnalyticsSource() = default;
    virtual bool IsRuntimeInfoReady() const = 0;
    virtual AnalyticsRuntimeInfo RuntimeInfo() const = 0;
    virtual std::string AppKey() const = 0;
    virtual int Segment() const = 0;
    virtual int TrackWaterfall() const = 0;

    // Straight from the engine, for records sent before the run-time information is ready.
    virtual std::string EngineDeviceOs() const = 0;
    virtual std::string EngineDeviceModel() const = 0;
    virtual std::string EngineAppVersion() const = 0;
    virtual std::string EngineVersion() const = 0;

    virtual std::vector<KeptCrashReport> CrashReports() const { return {}; }
    virtual void RemoveCrashReport(const KeptCrashReport&) {}
};

}  // namespace game
