/*
 * Paces advertisements for the game through static methods that share one state record. A show
 * request passes the placement rules, then a live readiness test, and only then reaches the
 * network; the network's later callbacks record the impression, answer the caller and ask for the
 * next load. Loading is split in two: a fetch only raises a flag, and LoadingStep, repeated by
 * LoadingRoutine, turns the flag into a network call. Failures stretch the pause between steps and
 * a successful load of either kind resets it. Nothing can be shown before StartUp has run and a
 * network is set.
 */
#include "game/kit/ads/AdsManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/kit/ads/ImpressionLogManager.h"
#include "game/kit/analytics/AnalyticsEvent.h"
#include "game/kit/analytics/KitClock.h"

namespace game {

AdsManager::State AdsManager::state;

namespace {

// Narrows a difference of two clock readings to the int the load events report; no unit is
// converted.
int Seconds(std::int64_t span) {
    return static_cast<int>(span);
}

}  // namespace

void AdsManager::SetEnvironment(std::shared_ptr<AdsEnvironment> environment) {
    state.environment = std::move(environment);
}

void AdsManager::SetNetwork(std::shared_ptr<AdsNetwork> network) {
    state.network = std::move(network);
}

// Fills only the identifiers that are still empty, so a second call keeps the first ones but
// restarts the start time, and with it the skip_after_start window. Both fetches merely raise
// flags here, so the call may come before the network has started.
void AdsManager::StartUp(const std::string& interstitialUnit, const std::string& rewardedUnit,
                         const std::string& bannerUnit) {
    if (state.interstitialAdUnitId.empty()) {
        state.interstitialAdUnitId = interstitialUnit;
    }
    if (state.rewardedAdUnitId.empty()) {
        state.rewardedAdUnitId = rewardedUnit;
    }
    if (state.bannerAdUnitId.empty()) {
        state.bannerAdUnitId = bannerUnit;
    }
    state.startedAt = KitClock::Now();
    state.initialized = true;
    fetchInterstitial();
    fetchRewarded();
}

// The environment, the network and the ad units go too, so they must be set again before the next
// use. The state is replaced before the waiting callback runs, so a callback that calls back into
// this class finds the fresh state.
void AdsManager::Reset() {
    State fresh;
    // A close callback still waiting is answered rather than lost.
    auto pending = std::move(state.rewardedCallback);
    state = std::move(fresh);
    if (pending) {
        pending(false);
    }
}

// Returns a copy of the Pacing base part alone; callbacks, network and identifiers stay out of it.
AdsManager::Pacing AdsManager::SavePacing() {
    return state;
}

void AdsManager::RestorePacing(const Pacing& pacing) {
    // Assigning through the base reference overwrites the times, counters and flags but leaves the
    // session's wiring in State as it is.
    static_cast<Pacing&>(state) = pacing;
}

bool AdsManager::IsPremium() {
    return state.environment && state.environment->IsPremium();
}

// Drops an event equal to the last one reported for the same place, so a placement asked again and
// again does not flood analytics. For example skip, skip, force, skip sends three events, because
// only direct repeats are dropped.
void AdsManager::trackPlaceEvent(const std::string& place, const std::string& eventName) {
    auto found = state.placesLastEvent.find(place);
    if (found != state.placesLastEvent.end() && found->second == eventName) {
        return;
    }
    state.placesLastEvent[place] = eventName;
    AnalyticsEvent::trackEvent(eventName, place);
}

// Applies the rules in a fixed order, where the first that decides wins: place status, time since
// start, forced impression, time since the last advertisement, then the period limit. It is more
// than a query, since it counts requests and reports events. Until the remote rules are loaded
// nothing is skipped.
bool AdsManager::shouldSkipPlace(const std::string& place) {
    auto* environment = state.environment.get();
    if (environment == nullptr || !environment->IsConfigInitialized()) {
        return false;
    }
    auto p = environment->FindAdsPlace(place);
    if (!p) {
        trackPlaceEvent(place, "ads_place_not_found");
        return true;
    }
    if (p->status == ADS_PLACE_STATUS_OFF) {
        trackPlaceEvent(place, "ads_off");
        return true;
    }
    if (p->status == ADS_PLACE_STATUS_ALWAYS) {
        return false;
    }
    // A status other than the three known ones blocks the placement, and does so without an event.
    if (p->status != ADS_PLACE_STATUS_SKIP) {
        return true;
    }
    auto g = environment->FindAdsGroup(p->group);
    if (!g) {
        // The missing group's name takes the place's role here, so several placements of that
        // group share one repeat check.
        trackPlaceEvent(p->group, "ads_group_not_found");
        return true;
    }
    std::int64_t now = KitClock::Now();
    // The bound is inclusive: with a start at 1000 and skip_after_start 30, requests are skipped
    // up to 1030 and pass from 1031.
    if (now - state.startedAt <= g->skip_after_start) {
        trackPlaceEvent(place, "ads_skip_start");
        return true;
    }
    // This test stands before the two time-based skips below, so a forced impression overrides
    // them, but not the start window above. With force_impression_every 3, requests at seconds 10,
    // 15 and 20 count 1, 2 and 3, and the third is let through.
    if (g->force_impression_every >= 1) {
        int count = state.placeRequests[g->group];
        std::int64_t last = state.placeLastRequest[g->group];
        // Requests less than two seconds after the last counted one do not raise the count, so a
        // placement polled in quick succession counts once. A group seen for the first time has a
        // last request of 0 and is counted.
        if (now - last >= 2) {
            count += 1;
            state.placeRequests[g->group] = count;
            state.placeLastRequest[g->group] = now;
        }
        if (count % g->force_impression_every == 0) {
            trackPlaceEvent(place, "ads_force_impression");
            return false;
        }
    }
    if (now - state.lastIntersititalShowedAt <= g->skip_after_interstitial ||
        now - state.lastRewardedShowedAt <= g->skip_after_rewarded) {
        trackPlaceEvent(place, "ads_skip");
        return true;
    }
    if (g->skip_period_duration >= 1) {
        // Indexing creates zero entries for a group without history; its end of 0 lies before now,
        // so it passes.
        int ends = environment->AdsGroupPeriodEnds()[g->group];
        int imps = environment->AdsGroupPeriodImpressions()[g->group];
        if (ends < now || imps < g->skip_period_limit) {
            return false;
        }
        trackPlaceEvent(place, "ads_skip_period");
        return true;
    }
    return false;
}

// Books a shown advertisement on its placement's group, which is what the forced and period rules
// read later. A place or group missing from the rules is left uncounted, and nothing is saved for
// it.
void AdsManager::updateImpression(const std::string& place) {
    auto* environment = state.environment.get();
    if (environment == nullptr) {
        return;
    }
    auto p = environment->FindAdsPlace(place);
    if (!p) {
        return;
    }
    auto g = environment->FindAdsGroup(p->group);
    if (!g) {
        return;
    }
    std::int64_t now = KitClock::Now();
    state.placeRequests[g->group] = 0;
    // Both are references into the environment's own maps, so the writes below must come before
    // SaveStorage to be part of what it stores.
    auto& ends = environment->AdsGroupPeriodEnds();
    auto& impressionsByGroup = environment->AdsGroupPeriodImpressions();
    int impressions = 0;
    // A period starts with its first impression, not at fixed times. With duration 60 and an
    // impression at 1000 the end is 1060 and the count 1; another at 1020 makes it 2. With
    // skip_period_limit 2, shouldSkipPlace then refuses until 1060 and passes again from 1061.
    if (ends[g->group] < now) {
        ends[g->group] = static_cast<int>(now + g->skip_period_duration);
        impressions = 1;
    } else {
        impressions = impressionsByGroup[g->group] + 1;
    }
    impressionsByGroup[g->group] = impressions;
    environment->SaveStorage();
}

void AdsManager::saveNewImpression(const std::string& type, std::int64_t timestamp,
                                   const std::string& adUnitId) {
    ImpressionLogManager::SaveNewImpression({type, timestamp, 0}, adUnitId);
}

// Returns true when the network was asked to show, and the callback then waits for the dismissal.
// On false the callback is not run, except for a premium player, whose callback runs at once so
// the game carries on as if the advertisement had closed.
bool AdsManager::showInterstitial(const std::string& place, InterstitialCallback onCloseCallback) {
    if (!state.initialized) {
        return false;
    }
    if (place.empty()) {
        AnalyticsEvent::trackEvent("interstitial_error", "showInterstitial: Empty place.");
        return false;
    }
    if (IsPremium()) {
        if (onCloseCallback) {
            onCloseCallback();
        }
        return false;
    }
    if (shouldSkipPlace(place)) {
        return false;
    }
    if (hasInterstitial(false)) {
        trackPlaceEvent(place, "interstitial_tag");
        // Callback and place are stored before the network call, because OnInterstitialShown gets
        // only the ad unit and needs the place to book the impression. The network pointer needs
        // no test here, as hasInterstitial(false) is true only with a network set.
        state.interstitialCallback = std::move(onCloseCallback);
        state.lastIntersititalPlace = place;
        state.hasInterstitialCachedStatus = false;
        state.network->ShowInterstitial(state.interstitialAdUnitId);
        return true;
    }
    trackPlaceEvent(place, "interstitial_not_loaded");
    return false;
}

// Each early exit answers the callback with false, so a caller can rely on the answer alone.
// Premium is not tested here, so premium players can still watch for a reward.
void AdsManager::showRewarded(const std::string& place, RewardedCallback onCloseCallback) {
    // Holds the parameter by reference, so it may be used only until the callback is moved into
    // the state below.
    auto answer = [&onCloseCallback](bool rewarded) {
        if (onCloseCallback) {
            onCloseCallback(rewarded);
        }
    };
    if (!state.initialized || place.empty()) {
        AnalyticsEvent::trackEvent("rewarded_error", "showRewarded: Empty place.");
        answer(false);
        return;
    }
    if (shouldSkipPlace(place)) {
        answer(false);
        return;
    }
    if (!hasRewarded(false)) {
        AnalyticsEvent::trackEvent("rewarded_error", "showRewarded: NotLoaded.");
        fetchRewarded();
        answer(false);
        return;
    }
    // Only one rewarded advertisement is on screen at a time; a caller still waiting for an
    // earlier one is answered now rather than never.
    if (auto earlier = std::exchange(state.rewardedCallback, nullptr)) {
        earlier(false);
    }
    trackPlaceEvent(place, "rewarded_tag");
    state.rewardedCallback = std::move(onCloseCallback);
    state.lastRewardedPlace = place;
    // Cleared before showing, so a reward earned in the previous advertisement cannot be paid out
    // again when this one closes.
    state.wasRewarded = false;
    state.hasRewardedCachedStatus = false;
    state.network->ShowRewarded(state.rewardedAdUnitId);
}

// The cached flag follows the load callbacks and steers LoadingStep; without the cache the network
// itself is asked, which is what showing relies on.
bool AdsManager::hasInterstitial(bool useCache) {
    if (useCache) {
        return state.hasInterstitialCachedStatus;
    }
    return state.network && state.network->IsInterstitialReady(state.interstitialAdUnitId);
}

bool AdsManager::hasRewarded(bool useCache) {
    if (useCache) {
        return state.hasRewardedCachedStatus;
    }
    return state.network && state.network->IsRewardedReady(state.rewardedAdUnitId);
}

void AdsManager::fetchInterstitial() {
    // Without this LoadingStep would take the old advertisement as still loaded and clear the
    // request without loading.
    state.hasInterstitialCachedStatus = false;
    state.shouldFetchIntersitital = true;
}

void AdsManager::fetchRewarded() {
    state.shouldFetchRewarded = true;
}

void AdsManager::fetchInterstitialCall() {
    if (state.network) {
        state.network->LoadInterstitial(state.interstitialAdUnitId);
    }
}

void AdsManager::fetchRewardedCall() {
    if (state.network) {
        state.network->LoadRewarded(state.rewardedAdUnitId);
    }
}

engine::Routine AdsManager::LoadingRoutine() {
    while (true) {
        // The step runs before the first pause, and the delay is read anew on each turn, so a
        // change made by a callback takes effect from the next pause on.
        LoadingStep();
        co_await engine::WaitSeconds{state.delayValue};
    }
}

void AdsManager::LoadingStep() {
    // Leaving here keeps the fetch flags raised, so requests made before the network is up are
    // served by the first step after it has started.
    if (!state.network || !state.network->IsStarted()) {
        return;
    }
    std::int64_t now = KitClock::Now();
    int watchdogInterstitial = state.environment ? state.environment->WatchdogInterstitial() : 0;
    int watchdogRewarded = state.environment ? state.environment->WatchdogRewarded() : 0;
    // The watchdogs count from the start-up until the first fetch. A premium player loads no
    // interstitial at all, so there is nothing for its watchdog to wait for.
    const std::int64_t interstitialSince = std::max(state.lastIntersititalFetchAt, state.startedAt);
    const std::int64_t rewardedSince = std::max(state.lastRewardedFetchAt, state.startedAt);
    // A watchdog of 0 or less is off. Otherwise, when nothing has been loaded for longer than its
    // span, it raises the fetch flag again, and the block below acts on it in the same step.
    if (watchdogInterstitial >= 1 && !IsPremium() && !hasInterstitial(true) &&
        now - interstitialSince > watchdogInterstitial) {
        AnalyticsEvent::trackEvent("interstitial_watchdog");
        state.shouldFetchIntersitital = true;
    }
    if (watchdogRewarded >= 1 && !hasRewarded(true) && now - rewardedSince > watchdogRewarded) {
        AnalyticsEvent::trackEvent("rewarded_watchdog");
        state.shouldFetchRewarded = true;
    }
    // At most one fetch per clock second. For a premium player the flag stays raised, so loading
    // would begin if the premium state ended.
    if (state.shouldFetchIntersitital && now - state.lastIntersititalFetchAt >= 1 && !IsPremium()) {
        AnalyticsEvent::trackEvent("interstitial_fetch");
        if (!hasInterstitial(true)) {
            fetchInterstitialCall();
        }
        state.lastIntersititalFetchAt = now;
        state.shouldFetchIntersitital = false;
    }
    if (state.shouldFetchRewarded && now - state.lastRewardedFetchAt >= 1) {
        AnalyticsEvent::trackEvent("rewarded_fetch");
        if (!hasRewarded(true)) {
            fetchRewardedCall();
        }
        state.lastRewardedFetchAt = now;
        state.shouldFetchRewarded = false;
    }
}

void AdsManager::IncrementDelayValue() {
    if (state.isMaxDelayAchieved) {
        state.delayValue = state.m_maxDelayMilliseconds;
        return;
    }
    // Doubles the power and waits a quarter of it less one. From the initial m_pow of 2 the delays
    // are 0.75, 1.75, 3.75 and 7.75; the next, 15.75, is over the limit and becomes 10. After that
    // the early return stops the doubling, so m_pow cannot overflow. LoadingRoutine takes the
    // value as seconds.
    state.m_pow = 2 * state.m_pow;
    float c = static_cast<float>(state.m_pow - 1) * 0.25f;
    if (c < state.m_maxDelayMilliseconds) {
        state.delayValue = c;
    } else {
        state.isMaxDelayAchieved = true;
        state.delayValue = state.m_maxDelayMilliseconds;
    }
}

void AdsManager::CleanDelayValue() {
    state.delayValue = 0.5f;
    // Must be cleared with the delay, or the next failure would jump straight back to the maximum.
    state.isMaxDelayAchieved = false;
    state.m_pow = 1;
}

// Puts the unit in front of the network's own fields: {"a":1} with unit x becomes
// {"adUnitId":"x","a":1}, and {} becomes {"adUnitId":"x"}. Text that does not start with a brace
// is returned unchanged.
std::string AdsManager::WithAdUnit(const std::string& data, const std::string& adUnitId) {
    if (data.empty() || data.front() != '{') {
        return data;
    }
    // The identifier is written as a JSON string, and an empty object gets no trailing comma,
    // so the text stays valid JSON.
    std::string field = "\"adUnitId\":" + nlohmann::json(adUnitId).dump();
    size_t rest = data.find_first_not_of(" \t\r\n", 1);
    bool emptyObject = rest != std::string::npos && data[rest] == '}';
    return "{" + field + (emptyObject ? "" : ",") + data.substr(1);
}

void AdsManager::OnInterstitialLoaded(const std::string& adUnitId, const std::string& data) {
    state.hasInterstitialCachedStatus = true;
    std::int64_t now = KitClock::Now();
    AnalyticsEvent::trackEvent("interstitial_loaded", Seconds(now - state.lastIntersititalFetchAt),
                               0, WithAdUnit(data, adUnitId));
    CleanDelayValue();
}

void AdsManager::OnInterstitialFailed(const std::string&, const std::string& error) {
    AnalyticsEvent::trackEvent("interstitial_error", error);
    fetchInterstitial();
    IncrementDelayValue();
}

void AdsManager::OnInterstitialExpired(const std::string&) {
    fetchInterstitial();
}

// The showing, not the dismissal, starts the skip_after_interstitial time and counts the
// impression.
void AdsManager::OnInterstitialShown(const std::string& adUnitId) {
    std::int64_t now = KitClock::Now();
    state.lastIntersititalShowedAt = now;
    saveNewImpression("i", now, adUnitId);
    updateImpression(state.lastIntersititalPlace);
    fetchInterstitial();
}

void AdsManager::OnInterstitialClicked(const std::string& adUnitId) {
    AnalyticsEvent::trackEvent("interstitial_click", adUnitId);
}

void AdsManager::OnInterstitialDismissed(const std::string& adUnitId) {
    fetchInterstitial();
    // The member is emptied before the call, so a callback that shows another interstitial can
    // store its own without losing it.
    if (auto callback = std::exchange(state.interstitialCallback, nullptr)) {
        callback();
    }
    AnalyticsEvent::trackEvent("interstitial_close", adUnitId);
}

void AdsManager::OnRewardedLoaded(const std::string& adUnitId, const std::string& data) {
    state.hasRewardedCachedStatus = true;
    std::int64_t now = KitClock::Now();
    AnalyticsEvent::trackEvent("rewarded_loaded", Seconds(now - state.lastRewardedFetchAt), 0,
                               WithAdUnit(data, adUnitId));
    CleanDelayValue();
}

void AdsManager::OnRewardedFailed(const std::string&, const std::string& error) {
    AnalyticsEvent::trackEvent("rewarded_error", error);
    fetchRewarded();
    IncrementDelayValue();
}

void AdsManager::OnRewardedFailedToPlay(const std::string& adUnitId, const std::string& error) {
    // Treated like a failed load: it reports the error, asks for a new advertisement and lengthens
    // the retry delay.
    OnRewardedFailed(adUnitId, error);
    // An advertisement that could not play never closes, so its caller is answered here.
    if (auto callback = std::exchange(state.rewardedCallback, nullptr)) {
        callback(false);
    }
}

void AdsManager::OnRewardedExpired(const std::string&) {
    fetchRewarded();
}

void AdsManager::OnRewardedClicked(const std::string& adUnitId) {
    AnalyticsEvent::trackEvent("rewarded_click", adUnitId);
}

void AdsManager::OnRewardedClosed(const std::string& adUnitId) {
    // Passes on whether OnRewardedReceivedReward came since the showing, so the network must
    // report the reward before the close.
    if (auto callback = std::exchange(state.rewardedCallback, nullptr)) {
        callback(state.wasRewarded);
    }
    fetchRewarded();
    AnalyticsEvent::trackEvent("rewarded_close", adUnitId);
}

// A rewarded advertisement counts as an impression only once its reward is earned; one closed
// early neither starts the skip_after_rewarded time nor uses up the period limit.
void AdsManager::OnRewardedReceivedReward(const std::string& adUnitId, const std::string&, int) {
    std::int64_t now = KitClock::Now();
    state.lastRewardedShowedAt = now;
    state.wasRewarded = true;
    saveNewImpression("r", now, adUnitId);
    updateImpression(state.lastRewardedPlace);
}

}  // namespace game
