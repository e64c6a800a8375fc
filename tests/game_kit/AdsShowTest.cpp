/*
 * Checks what happens when the game asks AdsManager to show an advertisement: when it is refused,
 * what the network is told to do, which events are noted and how often the caller is answered. The
 * network is a test double that lists the calls it gets, and the tests send its later reports
 * through the On... methods. The order of those reports matters, because a reward counts when it
 * comes before the close. The last test goes through TavKitController to see that its calls arrive
 * at the same place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/flow/services/TavKitController.h"
#include "game_kit/AdsTestSupport.h"

using game::AdsManager;

namespace {

class AdsShowTest : public ::testing::Test, public kit_test::AdsFixture {
  protected:
    AdsShowTest() {
        // Sets up two placements: "place", which the rules refuse during the first 60 s after the
        // start, and "open", which is let through at once.
        OnePlace({.group = "group", .skip_after_start = 60}, "skip");
        rules->places.push_back({"open", "group", "always", "rewarded"});
    }
};

// Start is left out on purpose: the request is refused and the network is not touched.
TEST_F(AdsShowTest, NothingBeforeTheAdvertisingStartUp) {
    EXPECT_FALSE(AdsManager::showInterstitial("open", nullptr));
    EXPECT_TRUE(network->calls.empty());
}

TEST_F(AdsShowTest, AnEmptyPlacementIsAnError) {
    Start();
    EXPECT_FALSE(AdsManager::showInterstitial("", nullptr));
    ASSERT_EQ(library->Names(), (std::vector<std::string>{"interstitial_error"}));
    EXPECT_EQ(library->events[0].extra, "showInterstitial: Empty place.");
}

TEST_F(AdsShowTest, AnInterstitialNotLoadedIsReportedAndNotShown) {
    Start();
    network->interstitialReady = false;
    EXPECT_FALSE(AdsManager::showInterstitial("open", nullptr));
    // The second try is refused as well, but the event is noted once for both, so a game that
    // keeps asking does not flood the analytics.
    EXPECT_FALSE(AdsManager::showInterstitial("open", nullptr));
    EXPECT_EQ(library->Count("interstitial_not_loaded"), 1);
    EXPECT_TRUE(network->calls.empty());
}

TEST_F(AdsShowTest, TheCloseCallbackOfAnInterstitialRunsOnceWhenItIsDismissed) {
    Start();
    int closed = 0;
    EXPECT_TRUE(AdsManager::showInterstitial("open", [&] { ++closed; }));
    EXPECT_EQ(network->calls, (std::vector<std::string>{"show i unit-i"}));
    // Showing uses up the loaded interstitial at once, before the network has reported anything.
    EXPECT_FALSE(AdsManager::hasInterstitial(true));
    AdsManager::OnInterstitialShown("unit-i");
    EXPECT_EQ(closed, 0);
    AdsManager::OnInterstitialDismissed("unit-i");
    // A repeated dismissal is noted as a second interstitial_close event, but the callback was
    // used up by the first one and does not run again.
    AdsManager::OnInterstitialDismissed("unit-i");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(library->Names(), (std::vector<std::string>{"interstitial_tag", "interstitial_close",
                                                          "interstitial_close"}));
}

TEST_F(AdsShowTest, APremiumPlayerSeesNoInterstitialButMayWatchARewardedOne) {
    rules->premium = true;
    Start();
    int closed = 0;
    // The return value is false and the callback runs all the same, within the call. A caller that
    // goes on with the game in the callback is therefore not left waiting, and must not also go on
    // because of the false.
    EXPECT_FALSE(AdsManager::showInterstitial("open", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    std::optional<bool> rewarded;
    AdsManager::showRewarded("open", [&](bool value) { rewarded = value; });
    EXPECT_EQ(network->calls, (std::vector<std::string>{"show r unit-r"}));
    // The reward report alone is not the end of the showing; the close that follows it ends the
    // request.
    AdsManager::OnRewardedReceivedReward("unit-r", "coins", 1);
    AdsManager::OnRewardedClosed("unit-r");
    EXPECT_EQ(rewarded, true);
}

// Every way through showRewarded answers its caller exactly once.
TEST_F(AdsShowTest, ShowRewardedCallsBackExactlyOnceInEveryPath) {
    struct Case {
        const char* name;
        // Gets the test itself, so that a case can start the kit or change the network double.
        std::function<void(AdsShowTest&)> before;
        std::string place;
        std::function<void()> after;  // what the network reports later
        bool expected;
        const char* event;  // reported along the way
    };
    auto nothing = [](AdsShowTest&) {};
    auto started = [](AdsShowTest& t) { t.Start(); };
    std::vector<Case> cases = {
        {"not started", nothing, "open", [] {}, false, "rewarded_error"},
        {"empty place", started, "", [] {}, false, "rewarded_error"},
        {"refused", started, "place", [] {}, false, "ads_skip_start"},
        {"not loaded",
         [](AdsShowTest& t) {
             t.Start();
             t.network->rewardedReady = false;
         },
         "open", [] {}, false, "rewarded_error"},
        {"watched", started, "open",
         [] {
             // Reward first, then close, answers true. The next case sends the close without a
             // reward and gets false.
             AdsManager::OnRewardedReceivedReward("unit-r", "coins", 1);
             AdsManager::OnRewardedClosed("unit-r");
         },
         true, "rewarded_close"},
        {"closed early", started, "open", [] { AdsManager::OnRewardedClosed("unit-r"); }, false,
         "rewarded_close"},
        {"failed to play", started, "open",
         [] { AdsManager::OnRewardedFailedToPlay("unit-r", "no fill"); }, false, "rewarded_error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsManager::Reset();
        AdsManager::SetEnvironment(rules);
        AdsManager::SetNetwork(network);
        // Set back to true because the "not loaded" case turns it off on the shared network
        // double. It has to come before c.before, which may turn it off again.
        network->rewardedReady = true;
        library->events.clear();
        c.before(*this);
        // Captured by reference and declared inside the loop, so it outlives the stray reports
        // below, which could still reach the callback if the manager had kept it.
        std::vector<bool> answers;
        AdsManager::showRewarded(c.place, [&](bool value) { answers.push_back(value); });
        c.after();
        // Stray reports afterwards reach nobody.
        AdsManager::OnRewardedClosed("unit-r");
        AdsManager::OnRewardedFailedToPlay("unit-r", "late");
        // ASSERT rather than EXPECT, because the next line reads answers[0] and would be out of
        // range with no answer.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        // At least one, not exactly one, since the stray reports can add events of the same name.
        EXPECT_GE(library->Count(c.event), 1);
    }
}

TEST_F(AdsShowTest, ASecondRewardedRequestAnswersAnEarlierOneStillWaiting) {
    Start();
    std::vector<int> answered;
    AdsManager::showRewarded("open", [&](bool) { answered.push_back(1); });
    // The manager holds one waiting callback. The new request answers the earlier one within the
    // call, and the close then reaches the second caller alone.
    AdsManager::showRewarded("open", [&](bool) { answered.push_back(2); });
    EXPECT_EQ(answered, (std::vector<int>{1}));
    AdsManager::OnRewardedClosed("unit-r");
    EXPECT_EQ(answered, (std::vector<int>{1, 2}));
}

TEST_F(AdsShowTest, LoadedReportsCarryTheAdUnitInsideTheirData) {
    Start();
    AdsManager::LoadingStep();
    library->events.clear();
    // LoadingStep sends the requests at the current time, so the three seconds added here come
    // back as param1 of the loaded event.
    Advance(3);
    AdsManager::OnInterstitialLoaded("unit-i", R"({"network":"house"})");
    // An ad unit with a quotation mark must be escaped to keep the data valid JSON, and an object
    // with nothing but a blank in it must take the new member without a stray comma. Data that is
    // not an object, like "plain" below, is passed on unchanged.
    AdsManager::OnRewardedLoaded("unit-\"r", "{ }");
    AdsManager::OnRewardedLoaded("unit-r", "plain");
    ASSERT_EQ(library->events.size(), 3u);
    EXPECT_EQ(library->events[0].eventName, "interstitial_loaded");
    EXPECT_EQ(library->events[0].param1, 3);
    auto first = nlohmann::json::parse(library->events[0].extra);
    EXPECT_EQ(first["adUnitId"], "unit-i");
    EXPECT_EQ(first["network"], "house");
    EXPECT_EQ(nlohmann::json::parse(library->events[1].extra)["adUnitId"], "unit-\"r");
    EXPECT_EQ(library->events[2].extra, "plain");
    EXPECT_TRUE(AdsManager::hasInterstitial(true));
    EXPECT_TRUE(AdsManager::hasRewarded(true));
}

}  // namespace

namespace {

class AdsFacadeTest : public ::testing::Test, public kit_test::AdsFixture {};

// The game's calls reach the pacing through the facade.
TEST_F(AdsFacadeTest, TheFacadeAnswersARewardedRequestOnceAndShowsInterstitials) {
    std::vector<bool> answers;
    // Before the start-up the answer is false and comes within the call, so the game need not
    // check whether the kit is running.
    game::TavKitController::ShowRewarded("ad_rewarded_revive",
                                         [&](bool value) { answers.push_back(value); });
    EXPECT_EQ(answers, (std::vector<bool>{false})) << "the kit has not started";
    rules->places = {{"ad_interstitial_level_completed", "group", "always", "i"}};
    Start();
    game::TavKitController::ShowInterstitial("ad_interstitial_level_completed");
    // Looks at the last call alone, since what the start-up itself asks of the network is not the
    // concern here.
    EXPECT_EQ(network->calls.back(), "show i unit-i");
}

}  // namespace
