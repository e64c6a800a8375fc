/*
 * Provides a fake advertising network and a fixture that connects it, together with a rules table,
 * to AdsManager. A test changes rules and network directly, which works at any time because the
 * manager is given the same shared objects. It then calls Start, moves the clock with Advance and
 * sends the network's reports itself or through ShowAndCount. AdsManager and the impression log
 * are global, so both are cleared before and after each test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/kit/ads/AdsManager.h"
#include "game/kit/ads/AdsRulesTable.h"
#include "game/kit/ads/ImpressionLogManager.h"
#include "game_kit/KitTestSupport.h"

namespace kit_test {

// A network whose readiness the test sets; it records what it was asked to do.
class FakeNetwork : public game::AdsNetwork {
  public:
    bool started = true;
    bool interstitialReady = true;
    bool rewardedReady = true;
    std::vector<std::string> calls;

    bool IsStarted() const override { return started; }
    // Requests are only written down, as in "load i unit-i". No result is reported back, so a load
    // or a show stays open until the test reports its end.
    void LoadInterstitial(const std::string& unit) override { calls.push_back("load i " + unit); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& unit) override { calls.push_back("show i " + unit); }
    void LoadRewarded(const std::string& unit) override { calls.push_back("load r " + unit); }
    bool IsRewardedReady(const std::string&) const override { return rewardedReady; }
    void ShowRewarded(const std::string& unit) override { calls.push_back("show r " + unit); }
};

class AdsFixture : public KitFixture {
  public:
    AdsFixture()
        : rules(std::make_shared<game::AdsRulesTable>()), network(std::make_shared<FakeNetwork>()) {
        game::AdsManager::Reset();
        game::ImpressionLogManager::Clear();
        rules->initialized = true;
        game::AdsManager::SetEnvironment(rules);
        game::AdsManager::SetNetwork(network);
    }
    ~AdsFixture() {
        game::AdsManager::Reset();
        game::ImpressionLogManager::Clear();
    }

    // One placement "place" of status "skip" in group "group" with the rules given.
    void OnePlace(game::AdsGroupRule group, std::string status = "skip") {
        // The name in the rule given is overwritten so that it matches the placement below.
        group.group = "group";
        rules->places = {{"place", "group", std::move(status), "interstitial"}};
        rules->groups = {group};
    }
    void Start() { game::AdsManager::StartUp("unit-i", "unit-r"); }
    // Moves the clock only: no frame is run and no loading step is taken.
    void Advance(double seconds) { now += seconds; }
    // An interstitial shown and counted as the network would report it.
    bool ShowAndCount(const std::string& place = "place") {
        // A refused request returns before the reports, so it cannot count as an impression.
        if (!game::AdsManager::showInterstitial(place, nullptr)) {
            return false;
        }
        game::AdsManager::OnInterstitialShown("unit-i");
        game::AdsManager::OnInterstitialDismissed("unit-i");
        return true;
    }

    std::shared_ptr<game::AdsRulesTable> rules;
    std::shared_ptr<FakeNetwork> network;
};

}  // namespace kit_test
