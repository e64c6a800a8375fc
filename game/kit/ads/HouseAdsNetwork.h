#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/kit/ads/AdsNetwork.h"

namespace game {

class HouseAdOverlay;

// How the house network behaves; the defaults are a quick, always filling network.
struct HouseAdsSettings {
    float loadSeconds = 1.5f;          // simulated load time
    float failRate = 0.0f;             // 0..1: share of loads that fail
    float interstitialSeconds = 5.0f;  // before the interstitial may be closed
    float rewardedSeconds = 15.0f;     // to watch for the reward
    bool closeByItself = false;        // headless: the overlay closes when its time is up
    std::uint32_t seed = 1;            // of the fail draw (not the game's generator)
};

// The advertising mediation client on the desktop: our own house advertisements. A load
// finishes after the simulated load time (or fails at the configured rate); showing opens a
// full-screen overlay; every report reaches AdsManager from Tick, on the main thread.
class HouseAdsNetwork : public AdsNetwork, public std::enable_shared_from_this<HouseAdsNetwork> {
  public:
    explicit HouseAdsNetwork(HouseAdsSettings settings = {});

    bool IsStarted() const override { return true; }
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewarded(const std::string& adUnitId) override;
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId) override;

    // Once per frame with the frame's real time step.
    void Tick(float deltaSeconds);

    // What the overlay reports.
    void OverlayClicked();
    void OverlayWatchedToTheEnd();
    void OverlayClosed();

    bool IsShowing() const;
    // The loads in progress and the fail draw's state, as text (a session record's level
    // start); Restore takes what Save gave and is false for anything else.
    std::string SaveState() const;
    bool RestoreState(const std::string& text);
    const HouseAdsSettings& Settings() const { return settings; }
    void SetCloseByItself(bool value) { settings.closeByItself = value; }

  private:
    enum class Phase { Idle, Loading, Ready };
    struct Slot {
        Phase phase = Phase::Idle;
        std::string adUnitId;
        float loadLeft = 0.0f;
    };
    enum class Showing { None, Interstitial, Rewarded };

    void StartLoad(Slot& slot, const std::string& adUnitId);
    bool LoadFails();
    void Open(Showing kind, const std::string& adUnitId);
    // Reports caused by a call into the network reach AdsManager at the next Tick, as a real
    // network's would, never from inside the call.
    void Later(std::function<void()> report) { reports.push_back(std::move(report)); }

    HouseAdsSettings settings;
    std::mt19937 random;
    Slot interstitial;
    Slot rewarded;
    Showing showing = Showing::None;
    std::string showingUnit;
    engine::Handle<HouseAdOverlay> overlay;
    std::vector<std::function<void()>> reports;
};

}  // namespace game
