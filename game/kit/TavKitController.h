#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/kit/TavKit.h"

namespace game {

// The game's one way into the publisher kit: its remote values and its analytics calls.
class TavKitController {
  public:
    static std::optional<std::string> DisabledChunks() {
        return TavKit::GameConfig().disabled_chunks;
    }
    static int LevelsBetweenBonusLevel() { return TavKit::GameConfig().levels_between_bonus_level; }
    static std::optional<std::string> PregeneratedLevels() {
        return TavKit::GameConfig().pregenerated_levels;
    }

    // Level analytics. Ordinary levels carry their number, bonus levels none; the kit's
    // score is always 0.
    static void TrackLevelStarted(int levelNumber);
    static void TrackExtraLevelStarted();
    static void TrackLevelCompleted(int levelNumber);
    static void TrackLevelExtraCompleted();
    static void TrackLevelFailed(int levelNumber);
    static void TrackLevelExtraFailed();

    // A rewarded advertisement for the placement; onCloseCallback runs exactly once, with
    // true only when the reward was earned (at once with false when none can be shown).
    static void ShowRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);
    // Tells the kit that the game's own rate prompt is shown; the kit shows no dialog.
    static void ShowRateUsPopup();
};

}  // namespace game
