/*
 * Lets tests drive the kit's analytics with a hand-moved clock, made-up device data and a library
 * that only records. KitFixture plugs these into the static hooks of KitClock and AnalyticsEvent;
 * a test then changes `now` or the fields of `source`, triggers events and looks at what arrived
 * in `library`. Because the hooks are static, two fixtures must not live at once: the second would
 * replace the first's hooks, and whichever ends first would clear them for both.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/kit/analytics/AnalyticsEvent.h"
#include "game/kit/analytics/KitClock.h"

namespace kit_test {

// Keeps every record the analytics hands to its library.
class RecordingLibrary : public game::AnalyticsLibrary {
  public:
    std::vector<game::AnalyticsStartRecord> starts;
    std::vector<game::AnalyticsEventRecord> events;

    void init(const game::AnalyticsStartRecord& record) override { starts.push_back(record); }
    void trackFull(const game::AnalyticsEventRecord& record) override { events.push_back(record); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& record : events) {
            names.push_back(record.eventName);
        }
        return names;
    }
    // Matches the whole name, case included; a name that was never tracked gives 0.
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& record : events) {
            count += record.eventName == name ? 1 : 0;
        }
        return count;
    }
};

// Run-time information that is ready when the test says so.
class FixedSource : public game::AnalyticsSource {
  public:
    bool ready = true;
    game::AnalyticsRuntimeInfo info{"1.2.3", "idfa-0", "vendor-1", "Linux 6", "desktop", "en"};
    std::string appKey = "testkey";
    int segment = 0;
    int trackWaterfall = 0;
    std::vector<game::KeptCrashReport> crashes;

    bool IsRuntimeInfoReady() const override { return ready; }
    game::AnalyticsRuntimeInfo RuntimeInfo() const override { return info; }
    std::string AppKey() const override { return appKey; }
    int Segment() const override { return segment; }
    int TrackWaterfall() const override { return trackWaterfall; }
    // The engine values differ from those in `info`, so a test can tell which of the two a record
    // was filled from.
    std::string EngineDeviceOs() const override { return "engine-os"; }
    std::string EngineDeviceModel() const override { return "engine-model"; }
    std::string EngineAppVersion() const override { return "engine-app"; }
    std::string EngineVersion() const override { return "engine-7"; }
    std::vector<game::KeptCrashReport> CrashReports() const override { return crashes; }
    // Removal goes by id and takes out every report with that id, so the next CrashReports() call
    // no longer returns it.
    void RemoveCrashReport(const game::KeptCrashReport& report) override {
        std::erase_if(crashes, [&](const auto& kept) { return kept.id == report.id; });
    }
};

// A kit clock the test moves by hand, and analytics wired to a recording library; both
// undone at the end.
class KitFixture {
  public:
    KitFixture()
        : library(std::make_shared<RecordingLibrary>()), source(std::make_shared<FixedSource>()) {
        // The clock reads `now` through `this` on each call, so assigning to it takes effect at
        // once. This is also why the fixture cannot be copied and why its destructor must take the
        // clock source away.
        game::KitClock::SetSource([this] { return now; });
        game::AnalyticsEvent::SetLibrary(library);
        game::AnalyticsEvent::SetSource(source);
        game::AnalyticsEvent::ResetState();
    }
    ~KitFixture() {
        game::AnalyticsEvent::SetLibrary(nullptr);
        game::AnalyticsEvent::SetSource(nullptr);
        game::AnalyticsEvent::ResetState();
        game::KitClock::SetSource(nullptr);
    }
    KitFixture(const KitFixture&) = delete;
    KitFixture& operator=(const KitFixture&) = delete;

    double now = 1'600'000'000.0;
    std::shared_ptr<RecordingLibrary> library;
    std::shared_ptr<FixedSource> source;
};

}  // namespace kit_test
