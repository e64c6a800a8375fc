#pragma once

#include <functional>

#include "game/kit/RemoteConfig.h"
#include "game/kit/ads/AdsRules.h"

namespace game {

// The pacing's view of the kit: the remote configuration in use (and whether its loading
// has finished) and the kit's stored record.
class RemoteConfigAdsEnvironment : public AdsEnvironment {
  public:
    RemoteConfigAdsEnvironment(std::function<const RemoteConfig&()> config,
                               std::function<bool()> initialized)
        : config(std::move(config)), initialized(std::move(initialized)) {}

    bool IsConfigInitialized() const override { return initialized && initialized(); }
    std::optional<AdsPlaceRule> FindAdsPlace(const std::string& place) const override;
    std::optional<AdsGroupRule> FindAdsGroup(const std::string& group) const override;
    int WatchdogInterstitial() const override;
    int WatchdogRewarded() const override;
    bool IsPremium() const override;
    std::map<std::string, int>& AdsGroupPeriodEnds() override;
    std::map<std::string, int>& AdsGroupPeriodImpressions() override;
    void SaveStorage() override;

  private:
    std::function<const RemoteConfig&()> config;
    std::function<bool()> initialized;
};

}  // namespace game
