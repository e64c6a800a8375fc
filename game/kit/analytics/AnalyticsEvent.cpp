/*
 * Builds analytics records and passes them to the library, using one static state that holds the
 * library, the source, the current level and currencies, and the latest start times. The short
 * tracking calls end in the full trackEvent, which starts from BaseRecord, adds the parameters and
 * calls Send. Calls for a start store an id and a time, from which the matching completed or
 * failed call works out a duration. The library and source must be set before StartUp, which
 * initializes the library and sends the first events.
 */
#include "game/kit/analytics/AnalyticsEvent.h"

#include <utility>

#include "game/common/CustomDebug.h"
#include "game/kit/analytics/KitClock.h"

namespace game {

AnalyticsEvent::State AnalyticsEvent::state;

namespace {

// In the clock's own unit, narrowed to the int an event parameter takes. It is not clamped, so a
// now before since gives a negative result.
int Elapsed(std::int64_t now, std::int64_t since) {
    return static_cast<int>(now - since);
}

}  // namespace

void AnalyticsEvent::SetLibrary(std::shared_ptr<AnalyticsLibrary> library) {
    state.library = std::move(library);
}

void AnalyticsEvent::SetSource(std::shared_ptr<AnalyticsSource> source) {
    state.source = std::move(source);
}

void AnalyticsEvent::ResetState() {
    // The library and source are moved aside so that they survive the reset; the level, currencies
    // and start times return to their defaults.
    auto library = std::move(state.library);
    auto source = std::move(state.source);
    state = State{};
    state.library = std::move(library);
    state.source = std::move(source);
}

// Takes the level and currencies as they are at this moment, so a caller that changes the level
// must do so before tracking.
AnalyticsEventRecord AnalyticsEvent::BaseRecord(const std::string& eventName) {
    AnalyticsEventRecord record;
    record.eventName = eventName;
    record.level = state.level;
    record.scurrency = state.scurrency;
    record.hcurrency = state.hcurrency;
    return record;
}

void AnalyticsEvent::Send(AnalyticsEventRecord record) {
    auto* source = state.source.get();
    // Events sent before the runtime info is ready are dropped, not queued for later.
    if (source == nullptr || !source->IsRuntimeInfoReady()) {
        return;
    }
    AnalyticsRuntimeInfo info = source->RuntimeInfo();
    record.appKey = source->AppKey();
    record.idfa = info.idfa;
    record.device_id = info.idfv;
    record.device_os = info.deviceOs;
    record.device_name = info.deviceModel;
    record.version = info.version;
    record.segment = source->Segment();
    if (state.library) {
        state.library->trackFull(record);
    }
}

void AnalyticsEvent::trackEvent(const std::string& eventName) {
    trackEvent(eventName, 0, 0, "", 0, 0, "", "");
}

void AnalyticsEvent::trackEvent(const std::string& eventName, int eventParamInt) {
    trackEvent(eventName, eventParamInt, 0, "", 0, 0, "", "");
}

void AnalyticsEvent::trackEvent(const std::string& eventName, int eventParamInt1,
                                int eventParamInt2) {
    trackEvent(eventName, eventParamInt1, eventParamInt2, "", 0, 0, "", "");
}

void AnalyticsEvent::trackEvent(const std::string& eventName, const std::string& eventParamString) {
    trackEvent(eventName, 0, 0, eventParamString, 0, 0, "", "");
}

void AnalyticsEvent::trackEvent(const std::string& eventName, int eventParamInt1,
                                int eventParamInt2, const std::string& eventParamString) {
    trackEvent(eventName, eventParamInt1, eventParamInt2, eventParamString, 0, 0, "", "");
}

// The numbers become param1 to param4 in order, and the two strings become extra and extra2. The
// shorter overloads pass 0 or an empty string for whatever they lack.
void AnalyticsEvent::trackEvent(const std::string& eventName, int eventParamInt1,
                                int eventParamInt2, const std::string& eventParamString,
                                int eventParamInt3, int eventParamInt4,
                                const std::string& eventParamString2, const std::string& tag) {
    AnalyticsEventRecord record = BaseRecord(eventName);
    record.param1 = eventParamInt1;
    record.param2 = eventParamInt2;
    record.extra = eventParamString;
    record.param3 = eventParamInt3;
    record.param4 = eventParamInt4;
    record.extra2 = eventParamString2;
    record.tag = tag;
    Send(std::move(record));
}

void AnalyticsEvent::trackTagEvent(const std::string& eventName, const std::string& tag,
                                   int eventParamInt1, int eventParamInt2) {
    trackEvent(eventName, eventParamInt1, eventParamInt2, "", 0, 0, "", tag);
}

void AnalyticsEvent::trackTagEvent(const std::string& eventName, const std::string& tag,
                                   int eventParamInt1, int eventParamInt2,
                                   const std::string& eventParamString) {
    trackEvent(eventName, eventParamInt1, eventParamInt2, eventParamString, 0, 0, "", tag);
}

// The third number goes to param3, which the stage events use for the stage number.
void AnalyticsEvent::trackTagEvent(const std::string& eventName, const std::string& tag,
                                   int eventParamInt1, int eventParamInt2, int eventParamInt3) {
    trackEvent(eventName, eventParamInt1, eventParamInt2, "", eventParamInt3, 0, "", tag);
}

void AnalyticsEvent::trackItem(const std::string& item) {
    trackEvent("item", 0, 0, item, 0, 0, "", "");
}

// Does not wait for the runtime info: the system, model and version come from the engine instead.
// The two identifiers are added if the info is ready and otherwise keep the record's defaults.
void AnalyticsEvent::trackEventWithoutInit(const std::string& eventName,
                                           const std::string& eventParamString) {
    auto* source = state.source.get();
    if (source == nullptr || !state.library) {
        return;
    }
    AnalyticsEventRecord record = BaseRecord(eventName);
    record.extra = eventParamString;
    record.appKey = source->AppKey();
    record.segment = source->Segment();
    if (source->IsRuntimeInfoReady()) {
        AnalyticsRuntimeInfo info = source->RuntimeInfo();
        record.idfa = info.idfa;
        record.device_id = info.idfv;
    }
    record.device_os = source->EngineDeviceOs();
    record.device_name = source->EngineDeviceModel();
    record.version = source->EngineAppVersion();
    state.library->trackFull(record);
}

void AnalyticsEvent::trackLevelStarted(const std::string& tag, int level) {
    // Set first, so that the started event itself already carries the new level. The level travels
    // in the record's own field, not in a parameter.
    state.level = level;
    state.levelTimestampId = level;
    state.levelTimestamp = KitClock::Now();
    trackTagEvent("level_started", tag, 0, 0);
}

void AnalyticsEvent::trackLevelCompleted(const std::string& tag, int level, int score) {
    state.level = level;
    // The duration counts only if the latest start was for the same level. Level 7 started at 1000
    // and completed at 1090 gives 90; completing level 8 instead gives 0.
    int duration =
        state.levelTimestampId == level ? Elapsed(KitClock::Now(), state.levelTimestamp) : 0;
    trackTagEvent("level_completed", tag, duration, score);
}

void AnalyticsEvent::trackLevelFailed(const std::string& tag, int level, int score) {
    trackLevelFailed(tag, level, score, "");
}

// Same duration rule as a completed level; the extra text travels beside the duration and score.
void AnalyticsEvent::trackLevelFailed(const std::string& tag, int level, int score,
                                      const std::string& extra) {
    state.level = level;
    int duration =
        state.levelTimestampId == level ? Elapsed(KitClock::Now(), state.levelTimestamp) : 0;
    trackTagEvent("level_failed", tag, duration, score, extra);
}

void AnalyticsEvent::trackLevelExtraStarted(const std::string& tag) {
    // Extra levels are told apart by their tag, having no number. The current level is left alone,
    // so these events still carry the last one set.
    state.levelExtraTimestampId = tag;
    state.levelExtraTimestamp = KitClock::Now();
    trackTagEvent("level_extra_started", tag, 0, 0);
}

void AnalyticsEvent::trackLevelExtraCompleted(const std::string& tag, int score) {
    // Just the latest start is kept: after starting one tag and then another, completing the first
    // gives 0.
    int duration = state.levelExtraTimestampId == tag
                       ? Elapsed(KitClock::Now(), state.levelExtraTimestamp)
                       : 0;
    trackTagEvent("level_extra_completed", tag, duration, score);
}

void AnalyticsEvent::trackLevelExtraFailed(const std::string& tag, int score) {
    int duration = state.levelExtraTimestampId == tag
                       ? Elapsed(KitClock::Now(), state.levelExtraTimestamp)
                       : 0;
    trackTagEvent("level_extra_failed", tag, duration, score);
}

void AnalyticsEvent::trackStageStarted(const std::string& tag, int number) {
    // Stages have their own id and time, so starting one does not disturb the running level's
    // duration. The number alone identifies the stage; the tag just goes with the event.
    state.levelStageTimestampId = number;
    state.levelStageTimestamp = KitClock::Now();
    trackTagEvent("level_stage_started", tag, 0, 0, number);
}

void AnalyticsEvent::trackStageCompleted(const std::string& tag, int number, int score) {
    int duration = state.levelStageTimestampId == number
                       ? Elapsed(KitClock::Now(), state.levelStageTimestamp)
                       : 0;
    // Stage 2 completed after 30 with a score of 500 is sent as param1 30, param2 500 and param3
    // 2.
    trackTagEvent("level_stage_completed", tag, duration, score, number);
}

void AnalyticsEvent::trackStageFailed(const std::string& tag, int number, int score) {
    int duration = state.levelStageTimestampId == number
                       ? Elapsed(KitClock::Now(), state.levelStageTimestamp)
                       : 0;
    trackTagEvent("level_stage_failed", tag, duration, score, number);
}

void AnalyticsEvent::init(const std::string& appKey, const std::string& version,
                          const std::string& appVersion, int track_waterfall) {
    // Without a library this does nothing. Unlike Send, it does not ask whether the runtime info
    // is ready.
    if (state.library) {
        state.library->init({appKey, version, appVersion, track_waterfall});
    }
}

void AnalyticsEvent::trackCrashes() {
    auto* source = state.source.get();
    if (source == nullptr) {
        return;
    }
    for (const KeptCrashReport& report : source->CrashReports()) {
        CustomDebug::Log("tracking crash " + report.time);
        // The report's text travels in the event's extra field; its time appears in the log line
        // alone.
        trackEvent("crash_report", report.text);
        // Taken out of the source after tracking, so that the same crash is not reported again.
        source->RemoveCrashReport(report);
    }
}

void AnalyticsEvent::StartUp() {
    auto* source = state.source.get();
    if (source == nullptr) {
        return;
    }
    std::string appVersion = source->RuntimeInfo().version;
    if (int segment = source->Segment(); segment != 0) {
        appVersion += "." + std::to_string(segment);
    }
    // The library is initialized before the first events reach it; the kept crash reports follow
    // last, after app_start.
    init(source->AppKey(), std::to_string(KIT_VERSION), appVersion, source->TrackWaterfall());
    trackEvent("app_start", KIT_VERSION);
    trackEvent("device_language", source->RuntimeInfo().language);
    trackEvent("engine_version", source->EngineVersion());
    trackCrashes();
}

}  // namespace game
