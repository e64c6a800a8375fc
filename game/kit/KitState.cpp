/*
 * Turns the kit's changing state into one JSON text and back. Saving gathers the configuration
 * text, the advertisement pacing and, when that network is running, the house network's own state.
 * Restoring takes two calls, because the configuration has to be in place before the kit starts,
 * while pacing and house state go into an AdsManager that is already set up. Both calls parse the
 * same text and answer with an empty string on success.
 */
#include "game/kit/KitState.h"

#include <nlohmann/json.hpp>

#include "game/kit/RemoteConfigManager.h"
#include "game/kit/ads/AdsManager.h"
#include "game/kit/ads/HouseAdsNetwork.h"

namespace game {

namespace {

// The keys here and in PacingOf must match one to one: a key missing from the saved text makes the
// whole restore fail.
nlohmann::json PacingJson(const AdsManager::Pacing& p) {
    return {{"fetchInterstitial", p.shouldFetchIntersitital},
            {"fetchRewarded", p.shouldFetchRewarded},
            {"startedAt", p.startedAt},
            {"interstitialFetchAt", p.lastIntersititalFetchAt},
            {"rewardedFetchAt", p.lastRewardedFetchAt},
            {"interstitialShowedAt", p.lastIntersititalShowedAt},
            {"rewardedShowedAt", p.lastRewardedShowedAt},
            {"interstitialCached", p.hasInterstitialCachedStatus},
            {"rewardedCached", p.hasRewardedCachedStatus},
            {"delay", p.delayValue},
            {"pow", p.m_pow},
            {"maxDelay", p.isMaxDelayAchieved},
            {"placeRequests", p.placeRequests},
            {"placeLastRequest", p.placeLastRequest},
            {"placesLastEvent", p.placesLastEvent}};
}

// at() throws on a missing key and get_to() on a value of the wrong type; RestoreKitState catches
// both.
AdsManager::Pacing PacingOf(const nlohmann::json& j) {
    AdsManager::Pacing p;
    j.at("fetchInterstitial").get_to(p.shouldFetchIntersitital);
    j.at("fetchRewarded").get_to(p.shouldFetchRewarded);
    j.at("startedAt").get_to(p.startedAt);
    j.at("interstitialFetchAt").get_to(p.lastIntersititalFetchAt);
    j.at("rewardedFetchAt").get_to(p.lastRewardedFetchAt);
    j.at("interstitialShowedAt").get_to(p.lastIntersititalShowedAt);
    j.at("rewardedShowedAt").get_to(p.lastRewardedShowedAt);
    j.at("interstitialCached").get_to(p.hasInterstitialCachedStatus);
    j.at("rewardedCached").get_to(p.hasRewardedCachedStatus);
    j.at("delay").get_to(p.delayValue);
    j.at("pow").get_to(p.m_pow);
    j.at("maxDelay").get_to(p.isMaxDelayAchieved);
    j.at("placeRequests").get_to(p.placeRequests);
    j.at("placeLastRequest").get_to(p.placeLastRequest);
    j.at("placesLastEvent").get_to(p.placesLastEvent);
    return p;
}

}  // namespace

std::string SaveKitState() {
    nlohmann::json state{{"config", RemoteConfigManager::configText},
                         {"ads", PacingJson(AdsManager::SavePacing())}};
    // The cast gives null for another network or none, and the text then has no "house" key.
    if (const auto* house = dynamic_cast<const HouseAdsNetwork*>(AdsManager::Network())) {
        state["house"] = house->SaveState();
    }
    return state.dump();
}

std::string PresetKitConfig(const std::string& stateText) {
    // With exceptions off, bad text parses to a discarded value, which is not an object and so
    // fails the next check.
    const auto state = nlohmann::json::parse(stateText, nullptr, false);
    if (!state.is_object() || !state.contains("config") || !state["config"].is_string()) {
        return "the kit's state names no configuration";
    }
    // The text is only stored here; RemoteConfigManager::initLocal parses it later and falls back
    // to the cached copy if it is refused.
    RemoteConfigManager::presetText = state["config"].get<std::string>();
    return {};
}

std::string RestoreKitState(const std::string& stateText) {
    const auto state = nlohmann::json::parse(stateText, nullptr, false);
    if (!state.is_object()) {
        return "the kit's state is not a JSON object";
    }
    try {
        // PacingOf finishes before RestorePacing is called, so a bad record leaves the current
        // pacing untouched.
        AdsManager::RestorePacing(PacingOf(state.at("ads")));
    } catch (const nlohmann::json::exception& error) {
        return std::string("the kit's advertisement pacing: ") + error.what();
    }
    // A text saved without house state skips this, whichever network is running now. The pacing
    // has already been applied by this point.
    if (state.contains("house")) {
        auto* house = dynamic_cast<HouseAdsNetwork*>(AdsManager::Network());
        // The order matters: the null check guards the RestoreState call, and the type check
        // guards get().
        if (!house || !state["house"].is_string() ||
            !house->RestoreState(state["house"].get<std::string>())) {
            return "the kit's house advertisements cannot take the recorded state";
        }
    }
    return {};
}

}  // namespace game
