#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/kit/TavKit.h"

namespace game {

// The game's one way into the publisher kit. Every member forwards to one kit operation;
// the facade keeps no state.
class TavKitController {
  public:
    static std::optional<std::string> DisabledChunks() {
        return TavKit::gameConfig().disabled_chunks;
    }
    static int LevelsBetweenBonusLevel() { return TavKit::gameConfig().levels_between_bonus_level; }
    static std::optional<std::string> PregeneratedLevels() {
        return TavKit::gameConfig().pregenerated_levels;
    }
    static bool IsInitialized() { return TavKit::isInitialized(); }
    // A remote value the game cannot use as it is (a switch that would leave nothing to play):
    // it is ignored, and that is said in the log and to analytics ("remote_value_ignored").
    static void ReportIgnoredRemoteValue(const std::string& key, const std::string& value,
                                         const std::string& why);

    static void RevokeGdprConsent();
    // Records once in the kit that the game's own prompt was shown; always true.
    static bool ShowRateUsPopup();

    // Level analytics. Ordinary levels carry their number, bonus levels none; the kit's
    // score is always 0.
    static void TrackLevelStarted(int levelNumber);
    static void TrackExtraLevelStarted();
    static void TrackLevelCompleted(int levelNumber);
    static void TrackLevelExtraCompleted();
    static void TrackLevelFailed(int levelNumber);
    static void TrackLevelExtraFailed();

    // The game does not wait for the interstitial; true when one is being shown.
    static bool ShowInterstitial(const std::string& place);
    // The callback runs exactly once: false at once when no advertisement can be shown,
    // otherwise when it closes, true when the reward was earned.
    static void ShowRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);

    // Every advertisement request: its kind ("interstitial", "rewarded") and placement, for
    // traces of a run.
    static inline engine::Event<std::string, std::string> OnAdvertisementRequested;
    // An interstitial the kit has put on the screen, by placement.
    static inline engine::Event<std::string> OnInterstitialShown;
};

}  // namespace game
