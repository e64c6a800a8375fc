/*
 * Passes the game's analytics, consent, rating and advertisement requests on to the kit. A level
 * event is first written to AnalyticsRecorder and then sent to the kit with the same number and
 * score, so a change to one call needs the same change in the other. An advertisement request
 * raises its event before the kit is asked, whatever the kit then answers.
 */
#include "game/flow/services/TavKitController.h"

#include "engine/core/Log.h"
#include "game/kit/AnalyticsRecorder.h"

namespace game {

namespace {
constexpr int SCORE = 0;
const std::string NO_TAG;
}  // namespace

void TavKitController::ReportIgnoredRemoteValue(const std::string& key, const std::string& value,
                                                const std::string& why) {
    // Key "a", value "b" and reason "c" give "a b: c"; the log and the analytics event share this
    // text.
    const std::string text = key + " " + value + ": " + why;
    engine::Log::Warning("remote value ignored: " + text);
    TavKit::trackEventWithoutInit("remote_value_ignored", text);
}

void TavKitController::RevokeGdprConsent() {
    TavKit::revokeGdprConsent();
}

bool TavKitController::ShowRateUsPopup() {
    TavKit::showCustomRateAppPopup();
    return true;
}

void TavKitController::TrackLevelStarted(int levelNumber) {
    // The last field is the score: a start leaves it empty, while completed and failed events fill
    // it with SCORE.
    AnalyticsRecorder::Record({"level_started", levelNumber, std::nullopt});
    TavKit::trackLevelStarted(NO_TAG, levelNumber);
}

void TavKitController::TrackExtraLevelStarted() {
    AnalyticsRecorder::Record({"level_extra_started", std::nullopt, std::nullopt});
    TavKit::trackLevelExtraStarted(NO_TAG);
}

void TavKitController::TrackLevelCompleted(int levelNumber) {
    AnalyticsRecorder::Record({"level_completed", levelNumber, SCORE});
    TavKit::trackLevelCompleted(NO_TAG, levelNumber, SCORE);
}

void TavKitController::TrackLevelExtraCompleted() {
    AnalyticsRecorder::Record({"level_extra_completed", std::nullopt, SCORE});
    TavKit::trackLevelExtraCompleted(NO_TAG, SCORE);
}

void TavKitController::TrackLevelFailed(int levelNumber) {
    AnalyticsRecorder::Record({"level_failed", levelNumber, SCORE});
    TavKit::trackLevelFailed(NO_TAG, levelNumber, SCORE);
}

void TavKitController::TrackLevelExtraFailed() {
    AnalyticsRecorder::Record({"level_extra_failed", std::nullopt, SCORE});
    TavKit::trackLevelExtraFailed(NO_TAG, SCORE);
}

bool TavKitController::ShowInterstitial(const std::string& place) {
    OnAdvertisementRequested.Raise("interstitial", place);
    const bool shown = TavKit::showInterstitial(place);
    // The request event has already gone out even if nothing is shown; this second one follows
    // only a shown interstitial, so listeners can tell the two apart.
    if (shown) {
        OnInterstitialShown.Raise(place);
    }
    return shown;
}

void TavKitController::ShowRewarded(const std::string& place,
                                    std::function<void(bool)> onCloseCallback) {
    OnAdvertisementRequested.Raise("rewarded", place);
    TavKit::showRewarded(place, std::move(onCloseCallback));
}

}  // namespace game
