#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/kit/ads/AdsNetwork.h"
#include "game/kit/ads/AdsRules.h"

namespace game {

// Decides whether a placement may show an advertisement now, shows it through the network,
// keeps one interstitial and one rewarded advertisement loaded with a growing retry delay,
// and reports every step to analytics. Main thread only.
class AdsManager {
  public:
    static constexpr const char* ADS_PLACE_STATUS_OFF = "off";
    static constexpr const char* ADS_PLACE_STATUS_ALWAYS = "always";
    static constexpr const char* ADS_PLACE_STATUS_SKIP = "skip";

    using InterstitialCallback = std::function<void()>;
    using RewardedCallback = std::function<void(bool)>;

    // The rules and the stored counters; without one every request passes as "not loaded
    // yet" would (the remote rules count as not loaded).
    static void SetEnvironment(std::shared_ptr<AdsEnvironment> environment);
    static void SetNetwork(std::shared_ptr<AdsNetwork> network);
    static AdsNetwork* Network() { return state.network.get(); }

    // The advertising start-up: ad unit identifiers, the start time, and both kinds due.
    static void StartUp(const std::string& interstitialUnit, const std::string& rewardedUnit,
                        const std::string& bannerUnit = "");
    // Back to the initial state (tests, a new run).
    static void Reset();

    static bool showInterstitial(const std::string& place, InterstitialCallback onCloseCallback);
    static void showRewarded(const std::string& place, RewardedCallback onCloseCallback);
    static bool shouldSkipPlace(const std::string& place);
    static void trackPlaceEvent(const std::string& place, const std::string& eventName);
    static bool hasInterstitial(bool useCache);
    static bool hasRewarded(bool useCache);
    static void fetchInterstitial();
    static void fetchRewarded();
    static void fetchInterstitialCall();
    static void fetchRewardedCall();

    // Runs for as long as the game does: one loading step, then a pause of DelayValue().
    static engine::Routine LoadingRoutine();
    static void LoadingStep();
    static void IncrementDelayValue();
    static void CleanDelayValue();

    static void OnInterstitialLoaded(const std::string& adUnitId, const std::string& data);
    static void OnInterstitialFailed(const std::string& adUnitId, const std::string& error);
    static void OnInterstitialExpired(const std::string& adUnitId);
    static void OnInterstitialShown(const std::string& adUnitId);
    static void OnInterstitialClicked(const std::string& adUnitId);
    static void OnInterstitialDismissed(const std::string& adUnitId);
    static void OnRewardedLoaded(const std::string& adUnitId, const std::string& data);
    static void OnRewardedFailed(const std::string& adUnitId, const std::string& error);
    static void OnRewardedFailedToPlay(const std::string& adUnitId, const std::string& error);
    static void OnRewardedExpired(const std::string& adUnitId);
    static void OnRewardedClicked(const std::string& adUnitId);
    static void OnRewardedClosed(const std::string& adUnitId);
    static void OnRewardedReceivedReward(const std::string& adUnitId, const std::string& label,
                                         int amount);

    static void updateImpression(const std::string& place);
    static void saveNewImpression(const std::string& type, std::int64_t timestamp,
                                  const std::string& adUnitId);

    // Read-out for the kit and tests.
    static float DelayValue() { return state.delayValue; }

    // What paces the advertisements in memory (times, counters, the retry delay): a session
    // record keeps it at a level's start so a replay from there decides the same.
    struct Pacing {
        bool shouldFetchIntersitital = false;
        bool shouldFetchRewarded = false;
        std::int64_t startedAt = 0;
        std::int64_t lastIntersititalFetchAt = 0;
        std::int64_t lastRewardedFetchAt = 0;
        std::int64_t lastIntersititalShowedAt = 0;
        std::int64_t lastRewardedShowedAt = 0;
        bool hasInterstitialCachedStatus = false;
        bool hasRewardedCachedStatus = false;
        float delayValue = 0.5f;
        int m_pow = 2;
        bool isMaxDelayAchieved = false;
        std::map<std::string, int> placeRequests;
        std::map<std::string, std::int64_t> placeLastRequest;
        std::map<std::string, std::string> placesLastEvent;
    };
    static Pacing SavePacing();
    static void RestorePacing(const Pacing& pacing);

  private:
    // The pacing part is what a record keeps; the rest is the session's wiring.
    struct State : Pacing {
        std::shared_ptr<AdsEnvironment> environment;
        std::shared_ptr<AdsNetwork> network;
        std::string bannerAdUnitId;
        std::string interstitialAdUnitId;
        std::string rewardedAdUnitId;
        bool initialized = false;
        std::string lastIntersititalPlace;
        std::string lastRewardedPlace;
        InterstitialCallback interstitialCallback;
        RewardedCallback rewardedCallback;
        bool wasRewarded = false;
        float m_maxDelayMilliseconds = 10.0f;
    };

    static bool IsPremium();
    static std::string WithAdUnit(const std::string& data, const std::string& adUnitId);

    static State state;
};

}  // namespace game
