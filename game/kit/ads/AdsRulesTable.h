/*
 * Answers the pacing's questions from public members that its owner fills in directly. As created
 * it reports no loaded configuration, no rules, zero watchdogs and no premium. Lookups hand back
 * copies, while the two period maps are handed out as references for the pacing to change.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/kit/ads/AdsRules.h"

namespace game {

// Rules held in plain lists: what the pacing uses before the kit hands it its own, and
// what tests fill in.
class AdsRulesTable : public AdsEnvironment {
  public:
    bool initialized = false;
    std::vector<AdsPlaceRule> places;
    std::vector<AdsGroupRule> groups;
    int watchdogInterstitial = 0;
    int watchdogRewarded = 0;
    bool premium = false;
    std::map<std::string, int> periodEnds;
    std::map<std::string, int> periodImpressions;
    int saves = 0;

    bool IsConfigInitialized() const override { return initialized; }
    std::optional<AdsPlaceRule> FindAdsPlace(const std::string& place) const override {
        // The list is walked in order, so with two entries of the same name the earlier one wins.
        for (const auto& entry : places) {
            if (entry.place == place) {
                return entry;
            }
        }
        return std::nullopt;
    }
    std::optional<AdsGroupRule> FindAdsGroup(const std::string& group) const override {
        for (const auto& entry : groups) {
            if (entry.group == group) {
                return entry;
            }
        }
        return std::nullopt;
    }
    int WatchdogInterstitial() const override { return watchdogInterstitial; }
    int WatchdogRewarded() const override { return watchdogRewarded; }
    bool IsPremium() const override { return premium; }
    std::map<std::string, int>& AdsGroupPeriodEnds() override { return periodEnds; }
    std::map<std::string, int>& AdsGroupPeriodImpressions() override { return periodImpressions; }
    // Nothing is written anywhere; the count tells how often a save was asked for.
    void SaveStorage() override { ++saves; }
};

}  // namespace game
