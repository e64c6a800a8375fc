/*
 * Keeps the recorded events in one static list that the three members share; it is made on first
 * use and grows until Clear.
 */
#include "game/kit/AnalyticsRecorder.h"

#include <utility>

namespace game {

namespace {

std::vector<TrackedLevelEvent>& Recorded() {
    static std::vector<TrackedLevelEvent> events;
    return events;
}

}  // namespace

void AnalyticsRecorder::Record(TrackedLevelEvent event) {
    Recorded().push_back(std::move(event));
}

const std::vector<TrackedLevelEvent>& AnalyticsRecorder::Events() {
    return Recorded();
}

void AnalyticsRecorder::Clear() {
    Recorded().clear();
}

}  // namespace game
