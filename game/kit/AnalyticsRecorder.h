#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One analytics call as the kit receives it: the event name, the level number (none for
// bonus levels) and the score (none where the kit call takes no score).
struct TrackedLevelEvent {
    std::string name;
    std::optional<int> level;
    std::optional<int> score;

    friend bool operator==(const TrackedLevelEvent&, const TrackedLevelEvent&) = default;
};

// What the facade's tracking members handed to the kit, in order: the seam through which
// tests read the level analytics without a running kit. Only the newest MAX_KEPT are kept, so
// a long run does not grow it.
class AnalyticsRecorder {
  public:
    static constexpr size_t MAX_KEPT = 256;

    static void Record(TrackedLevelEvent event);
    static const std::vector<TrackedLevelEvent>& Events();
    static void Clear();
};

}  // namespace game
