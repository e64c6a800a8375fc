/*
 * Translates the remote configuration and the stored record into the plain types the pacing reads.
 * The configuration is asked for anew on each call, so a replaced one counts from the next
 * question on. Rules are copied out, but the period maps are references into the stored record.
 */
#include "game/kit/ads/RemoteConfigAdsEnvironment.h"

#include "game/kit/Storage.h"

namespace game {

std::optional<AdsPlaceRule> RemoteConfigAdsEnvironment::FindAdsPlace(
    const std::string& place) const {
    const auto* found = config().findAdsPlace(place);
    if (found == nullptr) {
        return std::nullopt;
    }
    return AdsPlaceRule{found->place, found->group, found->status, found->type};
}

std::optional<AdsGroupRule> RemoteConfigAdsEnvironment::FindAdsGroup(
    const std::string& group) const {
    const auto* found = config().findAdsGroup(group);
    if (found == nullptr) {
        return std::nullopt;
    }
    // Filled by position, so the order must follow AdsGroupRule's fields; swapped numbers would
    // still compile.
    return AdsGroupRule{found->group,
                        found->skip_after_start,
                        found->skip_after_interstitial,
                        found->skip_after_rewarded,
                        found->skip_period_duration,
                        found->skip_period_limit,
                        found->force_impression_every};
}

int RemoteConfigAdsEnvironment::WatchdogInterstitial() const {
    const auto& settings = config().ads_settings;
    // A configuration without the settings block gives 0.
    return settings ? settings->watchdog_interstitial : 0;
}

int RemoteConfigAdsEnvironment::WatchdogRewarded() const {
    const auto& settings = config().ads_settings;
    return settings ? settings->watchdog_rewarded : 0;
}

bool RemoteConfigAdsEnvironment::IsPremium() const {
    return Storage::Data().isPremium;
}

// Changes made through the reference land in the record at once; SaveStorage is the separate step
// that saves them.
std::map<std::string, int>& RemoteConfigAdsEnvironment::AdsGroupPeriodEnds() {
    return Storage::Data().adsGroupPeriodEnds;
}

std::map<std::string, int>& RemoteConfigAdsEnvironment::AdsGroupPeriodImpressions() {
    return Storage::Data().adsGroupPeriodImpressions;
}

void RemoteConfigAdsEnvironment::SaveStorage() {
    Storage::save();
}

}  // namespace game
