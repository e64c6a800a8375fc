/*
 * Keeps the recorded events in one function-local static list that all three members share.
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
    auto& events = Recorded();
    // Makes room before adding: with 256 events kept, the next one pushes out the oldest.
    if (events.size() >= MAX_KEPT) {
        events.erase(events.begin());
    }
    events.push_back(std::move(event));
}

const std::vector<TrackedLevelEvent>& AnalyticsRecorder::Events() {
    return Recorded();
}

void AnalyticsRecorder::Clear() {
    Recorded().clear();
}

}  // namespace game
