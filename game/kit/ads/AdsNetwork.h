#pragma once

#include <string>

namespace game {

// The advertising mediation client as the pacing uses it: loading, a readiness test and
// showing per ad unit. It reports back through AdsManager's callbacks, on the main thread.
// Every load request is answered, loaded or failed, also one for a unit that already holds a
// loaded advertisement (the kit forgets it has one when an advertisement closes).
class AdsNetwork {
  public:
    virtual ~AdsNetwork() = default;
    virtual bool IsStarted() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId) = 0;

    virtual void RevokeConsent() {}
};

}  // namespace game
