/*
 * Simulates an advertising network inside the game: each format has one slot that goes from idle
 * through loading to ready, and back to idle when its load fails or its advertisement is shown. A
 * load call starts a countdown; Tick runs it down, draws success or failure and tells AdsManager.
 * Showing needs a ready slot and a free screen, and the overlay it opens reports back until
 * OverlayClosed frees the screen again. Answers to load and show calls wait in a queue that the
 * next Tick empties first, so nothing moves forward unless Tick keeps being called.
 */
#include "game/kit/ads/HouseAdsNetwork.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "game/kit/ads/AdsManager.h"
#include "game/kit/ads/HouseAdOverlay.h"

namespace game {

namespace {

std::string LoadedData(const char* format) {
    return nlohmann::json{{"network", "house"}, {"format", format}}.dump();
}

}  // namespace

HouseAdsNetwork::HouseAdsNetwork(HouseAdsSettings settings)
    : settings(settings), random(settings.seed) {}

void HouseAdsNetwork::StartLoad(Slot& slot, const std::string& adUnitId) {
    // A request during a running load changes nothing: the first unit and its remaining time stay.
    if (slot.phase != Phase::Idle) {
        return;
    }
    slot.phase = Phase::Loading;
    slot.adUnitId = adUnitId;
    slot.loadLeft = settings.loadSeconds;
}

// A rate of zero returns before drawing, so the generator stays where it was and SaveState can
// leave it out. With a rate of 0.25, a draw of 0.2 fails the load and 0.3 lets it pass.
bool HouseAdsNetwork::LoadFails() {
    if (settings.failRate <= 0.0f) {
        return false;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < settings.failRate;
}

void HouseAdsNetwork::LoadInterstitial(const std::string& adUnitId) {
    if (interstitial.phase == Phase::Ready) {
        // The answer names the unit the slot was loaded for, which may differ from the one asked
        // for now.
        Later([unit = interstitial.adUnitId] {
            AdsManager::OnInterstitialLoaded(unit, LoadedData("interstitial"));
        });
        return;
    }
    StartLoad(interstitial, adUnitId);
}

// The unit is ignored because the format has a single slot. An open advertisement of either format
// makes both formats unready.
bool HouseAdsNetwork::IsInterstitialReady(const std::string&) const {
    return interstitial.phase == Phase::Ready && showing == Showing::None;
}

void HouseAdsNetwork::ShowInterstitial(const std::string& adUnitId) {
    if (!IsInterstitialReady(adUnitId)) {
        return;
    }
    // Freed at the start of the show, so the next load can run while this advertisement is still
    // open.
    interstitial.phase = Phase::Idle;
    Open(Showing::Interstitial, adUnitId);
    Later([adUnitId] { AdsManager::OnInterstitialShown(adUnitId); });
}

void HouseAdsNetwork::LoadRewarded(const std::string& adUnitId) {
    if (rewarded.phase == Phase::Ready) {
        Later([unit = rewarded.adUnitId] {
            AdsManager::OnRewardedLoaded(unit, LoadedData("rewarded"));
        });
        return;
    }
    StartLoad(rewarded, adUnitId);
}

bool HouseAdsNetwork::IsRewardedReady(const std::string&) const {
    return rewarded.phase == Phase::Ready && showing == Showing::None;
}

void HouseAdsNetwork::ShowRewarded(const std::string& adUnitId) {
    // Unlike an interstitial, a rewarded request that cannot play is answered with a failure
    // report.
    if (!IsRewardedReady(adUnitId)) {
        Later([adUnitId] {
            AdsManager::OnRewardedFailedToPlay(adUnitId, "house: nothing ready to play");
        });
        return;
    }
    rewarded.phase = Phase::Idle;
    Open(Showing::Rewarded, adUnitId);
}

void HouseAdsNetwork::Open(Showing kind, const std::string& adUnitId) {
    showing = kind;
    // The overlay's reports carry no unit, so it is remembered here for them.
    showingUnit = adUnitId;
    bool isRewarded = kind == Showing::Rewarded;
    overlay =
        HouseAdOverlay::Open(weak_from_this(), isRewarded,
                             isRewarded ? settings.rewardedSeconds : settings.interstitialSeconds,
                             settings.closeByItself);
}

// Phases are stored as their numbers, so reordering the enum changes the meaning of saved text; a
// running load is 1. An open advertisement and waiting reports are not stored.
std::string HouseAdsNetwork::SaveState() const {
    auto slot = [](const Slot& s) {
        return nlohmann::json{
            {"phase", static_cast<int>(s.phase)}, {"unit", s.adUnitId}, {"left", s.loadLeft}};
    };
    nlohmann::json state{{"interstitial", slot(interstitial)}, {"rewarded", slot(rewarded)}};
    // The fail draw only moves when loads can fail.
    if (settings.failRate > 0.0f) {
        std::ostringstream draw;
        // Streams the generator's whole state, so a restored run continues with the same draws.
        draw << random;
        state["draw"] = draw.str();
    }
    return state.dump();
}

bool HouseAdsNetwork::RestoreState(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        return false;
    }
    // Everything is read into locals first, so a malformed record leaves both slots and the
    // generator untouched.
    Slot slots[2];
    try {
        const char* names[2] = {"interstitial", "rewarded"};
        for (int i = 0; i < 2; ++i) {
            const auto& s = json.at(names[i]);
            const int phase = s.at("phase").get<int>();
            // Checked before the cast, since Ready is 2 and a stored 3 or -1 would match no phase.
            if (phase < 0 || phase > static_cast<int>(Phase::Ready)) {
                return false;
            }
            slots[i].phase = static_cast<Phase>(phase);
            slots[i].adUnitId = s.at("unit").get<std::string>();
            slots[i].loadLeft = s.at("left").get<float>();
        }
        if (json.contains("draw")) {
            std::istringstream draw(json.at("draw").get<std::string>());
            std::mt19937 restored;
            if (!(draw >> restored)) {
                return false;
            }
            random = restored;
        }
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    interstitial = slots[0];
    rewarded = slots[1];
    return true;
}

bool HouseAdsNetwork::IsShowing() const {
    return showing != Showing::None;
}

void HouseAdsNetwork::Tick(float deltaSeconds) {
    // Taken out before running, because a report may call back into the network and queue another
    // one; that one waits for the next Tick instead of changing the list being walked.
    auto due = std::move(reports);
    reports.clear();
    for (auto& report : due) {
        report();
    }
    for (Slot* slot : {&interstitial, &rewarded}) {
        if (slot->phase != Phase::Loading) {
            continue;
        }
        // A load of 1.5 s with steps of 0.5 s is done on the third Tick, when exactly zero is
        // left.
        slot->loadLeft -= deltaSeconds;
        if (slot->loadLeft > 0.0f) {
            continue;
        }
        bool isInterstitial = slot == &interstitial;
        // Copied because AdsManager may start a new load from the report, which would overwrite
        // the slot's unit.
        std::string unit = slot->adUnitId;
        if (LoadFails()) {
            // The phase changes before the report, so a retry made from inside it is accepted.
            slot->phase = Phase::Idle;
            if (isInterstitial) {
                AdsManager::OnInterstitialFailed(unit, "house: no fill");
            } else {
                AdsManager::OnRewardedFailed(unit, "house: no fill");
            }
            continue;
        }
        slot->phase = Phase::Ready;
        if (isInterstitial) {
            AdsManager::OnInterstitialLoaded(unit, LoadedData("interstitial"));
        } else {
            AdsManager::OnRewardedLoaded(unit, LoadedData("rewarded"));
        }
    }
    // An overlay destroyed from outside (its scene torn down) still closes the advertisement.
    if (showing != Showing::None && !overlay) {
        OverlayClosed();
    }
}

void HouseAdsNetwork::OverlayClicked() {
    if (showing == Showing::Interstitial) {
        AdsManager::OnInterstitialClicked(showingUnit);
    } else if (showing == Showing::Rewarded) {
        AdsManager::OnRewardedClicked(showingUnit);
    }
}

void HouseAdsNetwork::OverlayWatchedToTheEnd() {
    if (showing == Showing::Rewarded) {
        AdsManager::OnRewardedReceivedReward(showingUnit, "reward", 1);
    }
}

void HouseAdsNetwork::OverlayClosed() {
    // State is cleared before AdsManager hears of it, so a second call reports nothing and a
    // handler can open the next advertisement at once.
    Showing was = std::exchange(showing, Showing::None);
    std::string unit = std::exchange(showingUnit, {});
    if (overlay) {
        engine::Destroy(overlay->GameObject());
    }
    // Must come before the reports, or it would wipe the handle of an overlay opened from one of
    // them.
    overlay = nullptr;
    if (was == Showing::Interstitial) {
        AdsManager::OnInterstitialDismissed(unit);
    } else if (was == Showing::Rewarded) {
        AdsManager::OnRewardedClosed(unit);
    }
}

}  // namespace game
