#pragma once

#include <map>
#include <optional>
#include <string>

namespace game {

// A placement's entry of the remote advertising rules.
struct AdsPlaceRule {
    std::string place;
    std::string group;
    std::string status;
    std::string type;
};

// The pacing rules shared by the placements of a group (seconds, impressions, requests).
struct AdsGroupRule {
    std::string group;
    int skip_after_start = 0;
    int skip_after_interstitial = 0;
    int skip_after_rewarded = 0;
    int skip_period_duration = 0;
    int skip_period_limit = 0;
    int force_impression_every = 0;
};

// What the pacing reads from the rest of the kit: the remote rules once loaded, and the
// stored record's premium flag and period counters.
class AdsEnvironment {
  public:
    virtual ~AdsEnvironment() = default;
    virtual bool IsConfigInitialized() const = 0;
    // The first entry with that name, exactly.
    virtual std::optional<AdsPlaceRule> FindAdsPlace(const std::string& place) const = 0;
    virtual std::optional<AdsGroupRule> FindAdsGroup(const std::string& group) const = 0;
    virtual int WatchdogInterstitial() const = 0;
    virtual int WatchdogRewarded() const = 0;

    virtual bool IsPremium() const = 0;
    virtual std::map<std::string, int>& AdsGroupPeriodEnds() = 0;
    virtual std::map<std::string, int>& AdsGroupPeriodImpressions() = 0;
    virtual void SaveStorage() = 0;
};

}  // namespace game
