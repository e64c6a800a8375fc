#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/kit/analytics/AnalyticsLibrary.h"
#include "game/kit/analytics/AnalyticsSource.h"

namespace game {

// Turns every analytics event of the game and the kit into one flat record and hands it to
// the analytics library. Keeps the current level, the level timers and the currencies that
// every record carries. Main thread only.
class AnalyticsEvent {
  public:
    static constexpr int KIT_VERSION = 2019011600;

    // The library receiving the records and the kit's facts. Without a source nothing is
    // ready, so every event is dropped; without a library records go nowhere.
    static void SetLibrary(std::shared_ptr<AnalyticsLibrary> library);
    static void SetSource(std::shared_ptr<AnalyticsSource> source);
    static AnalyticsSource* Source() { return state.source.get(); }

    // Back to the initial level state (a new run).
    static void ResetState();

    static void trackEvent(const std::string& eventName);
    static void trackEvent(const std::string& eventName, int eventParamInt);
    static void trackEvent(const std::string& eventName, int eventParamInt1, int eventParamInt2);
    static void trackEvent(const std::string& eventName, const std::string& eventParamString);
    static void trackEvent(const std::string& eventName, int eventParamInt1, int eventParamInt2,
                           const std::string& eventParamString);
    static void trackEvent(const std::string& eventName, int eventParamInt1, int eventParamInt2,
                           const std::string& eventParamString, int eventParamInt3,
                           int eventParamInt4, const std::string& eventParamString2,
                           const std::string& tag);
    static void trackTagEvent(const std::string& eventName, const std::string& tag,
                              int eventParamInt1, int eventParamInt2);
    static void trackTagEvent(const std::string& eventName, const std::string& tag,
                              int eventParamInt1, int eventParamInt2,
                              const std::string& eventParamString);
    static void trackTagEvent(const std::string& eventName, const std::string& tag,
                              int eventParamInt1, int eventParamInt2, int eventParamInt3);
    static void trackItem(const std::string& item);
    // Sent even before the run-time information is ready, with the engine's device facts.
    static void trackEventWithoutInit(const std::string& eventName,
                                      const std::string& eventParamString);

    static void trackLevelStarted(const std::string& tag, int level);
    static void trackLevelCompleted(const std::string& tag, int level, int score);
    static void trackLevelFailed(const std::string& tag, int level, int score);
    static void trackLevelFailed(const std::string& tag, int level, int score,
                                 const std::string& extra);
    static void trackLevelExtraStarted(const std::string& tag);
    static void trackLevelExtraCompleted(const std::string& tag, int score);
    static void trackLevelExtraFailed(const std::string& tag, int score);
    static void trackStageStarted(const std::string& tag, int number);
    static void trackStageCompleted(const std::string& tag, int number, int score);
    static void trackStageFailed(const std::string& tag, int number, int score);

    // The start-up record.
    static void init(const std::string& appKey, const std::string& version,
                     const std::string& appVersion, int track_waterfall);
    static void trackCrashes();
    // The kit's analytics start: the start-up record, "app_start", the device language, the
    // engine's version and the crash reports of earlier runs.
    static void StartUp();

    static int Level() { return state.level; }
    static std::int64_t LevelTimestamp() { return state.levelTimestamp; }

  private:
    struct State {
        std::shared_ptr<AnalyticsLibrary> library;
        std::shared_ptr<AnalyticsSource> source;
        int level = 0;
        int hcurrency = 0;
        int scurrency = 0;
        std::int64_t levelTimestamp = 0;
        std::int64_t levelExtraTimestamp = 0;
        std::int64_t levelStageTimestamp = 0;
        int levelTimestampId = 0;
        std::string levelExtraTimestampId;
        int levelStageTimestampId = 0;
    };

    static AnalyticsEventRecord BaseRecord(const std::string& eventName);
    static void Send(AnalyticsEventRecord record);

    static State state;
};

}  // namespace game
