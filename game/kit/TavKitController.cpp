/*
 * Turns the game's level events into AnalyticsRecorder records of an event name, an optional level
 * number and an optional score, keeping no state of its own.
 */
#include "game/kit/TavKitController.h"

#include "game/kit/AnalyticsRecorder.h"

namespace game {

namespace {
// Completed and failed events carry it; started events pass std::nullopt, so "no score" stays
// distinct from a score of 0.
constexpr int SCORE = 0;
}

void TavKitController::TrackLevelStarted(int levelNumber) {
    AnalyticsRecorder::Record({"level_started", levelNumber, std::nullopt});
}

void TavKitController::TrackExtraLevelStarted() {
    AnalyticsRecorder::Record({"level_extra_started", std::nullopt, std::nullopt});
}

void TavKitController::TrackLevelCompleted(int levelNumber) {
    AnalyticsRecorder::Record({"level_completed", levelNumber, SCORE});
}

void TavKitController::TrackLevelExtraCompleted() {
    AnalyticsRecorder::Record({"level_extra_completed", std::nullopt, SCORE});
}

void TavKitController::TrackLevelFailed(int levelNumber) {
    AnalyticsRecorder::Record({"level_failed", levelNumber, SCORE});
}

void TavKitController::TrackLevelExtraFailed() {
    AnalyticsRecorder::Record({"level_extra_failed", std::nullopt, SCORE});
}

// No advertising network is wired to the facade yet: nothing can be shown.
void TavKitController::ShowRewarded(const std::string& /*place*/,
                                    std::function<void(bool)> onCloseCallback) {
    // Calling an empty std::function would throw. The callback runs before ShowRewarded returns,
    // so the caller's state must be ready by then.
    if (onCloseCallback) {
        onCloseCallback(false);
    }
}

void TavKitController::ShowRateUsPopup() {}

}  // namespace game
