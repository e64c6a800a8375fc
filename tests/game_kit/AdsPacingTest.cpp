/*
 * Checks the rules that let a placement show an advertisement or refuse it. The tests fill the
 * rules table, call Start, which sets the moment the start-up rule counts from, and then move the
 * clock by hand between requests. ShowAndCount also plays the network's reports, because the
 * impression counters depend on them. A refusal is read from the returned value and from the event
 * named after its reason, which is recorded once while the reason stays the same.
 */
#include <gtest/gtest.h>

#include "game_kit/AdsTestSupport.h"

using game::AdsGroupRule;
using game::AdsManager;

namespace {

class AdsPacingTest : public ::testing::Test, public kit_test::AdsFixture {};

TEST_F(AdsPacingTest, EveryPlacementPassesUntilTheRulesHaveLoaded) {
    rules->initialized = false;
    Start();
    // The placement is in no table, yet it passes and no missing entry is reported, because the
    // rules do not count as loaded.
    EXPECT_FALSE(AdsManager::shouldSkipPlace("unknown"));
    EXPECT_TRUE(AdsManager::showInterstitial("unknown", nullptr));
    EXPECT_EQ(library->Count("ads_place_not_found"), 0);
}

TEST_F(AdsPacingTest, APlacementListedTwiceFollowsItsFirstEntry) {
    rules->places = {{"place", "group", "off", "i"}, {"place", "group", "always", "i"}};
    rules->groups = {{"group"}};
    Start();
    EXPECT_TRUE(AdsManager::shouldSkipPlace("place"));
    EXPECT_EQ(library->Names(), (std::vector<std::string>{"ads_off"}));
    EXPECT_EQ(library->events.back().extra, "place");
}

TEST_F(AdsPacingTest, StatusAlwaysShowsWhateverItsGroupSays) {
    // With the status "skip" these values would refuse: 9999 s have not passed since the start and
    // the period allows 0 impressions. "always" passes before the group is consulted.
    OnePlace({.group = "group",
              .skip_after_start = 9999,
              .skip_after_interstitial = 9999,
              .skip_period_duration = 600,
              .skip_period_limit = 0},
             "always");
    Start();
    EXPECT_TRUE(ShowAndCount());
    Advance(1);
    EXPECT_TRUE(ShowAndCount());
    EXPECT_EQ(library->Count("ads_skip_start"), 0);
    EXPECT_EQ(library->Count("ads_skip"), 0);
}

TEST_F(AdsPacingTest, UnknownStatusesAndMissingEntriesRefuse) {
    rules->places = {{"odd", "group", "sometimes", "i"}, {"lost", "nogroup", "skip", "i"}};
    rules->groups = {{"group"}};
    Start();
    EXPECT_TRUE(AdsManager::shouldSkipPlace("odd"));
    EXPECT_TRUE(AdsManager::shouldSkipPlace("missing"));
    EXPECT_TRUE(AdsManager::shouldSkipPlace("lost"));
    // Three refusals leave two events, because an unknown status refuses without reporting
    // anything.
    ASSERT_EQ(library->Names(),
              (std::vector<std::string>{"ads_place_not_found", "ads_group_not_found"}));
    EXPECT_EQ(library->events[0].extra, "missing");
    // The group's name stands where the placement would.
    EXPECT_EQ(library->events[1].extra, "nogroup");
}

TEST_F(AdsPacingTest, NothingInTheFirstMinuteAfterStartUp) {
    OnePlace({.group = "group", .skip_after_start = 60});
    Start();
    // The limit itself still refuses: at exactly 60 s nothing is shown, at 61 s it is. The four
    // refusals share one reason and so one event.
    for (double at : {0.0, 10.0, 30.0, 60.0}) {
        now = 1'600'000'000.0 + at;
        EXPECT_FALSE(AdsManager::showInterstitial("place", nullptr)) << "at " << at;
    }
    EXPECT_EQ(library->Count("ads_skip_start"), 1);
    now = 1'600'000'000.0 + 61;
    EXPECT_TRUE(AdsManager::showInterstitial("place", nullptr));
    EXPECT_EQ(network->calls.back(), "show i unit-i");
}

TEST_F(AdsPacingTest, EveryThirdCountedRequestIsForcedAndCloseRequestsCountOnce) {
    // After the first impression the 9999 s rule refuses each request that is not forced, so a
    // later success can only come from the count reaching 3.
    OnePlace({.group = "group", .skip_after_interstitial = 9999, .force_impression_every = 3});
    Start();
    Advance(10);
    EXPECT_TRUE(ShowAndCount());  // count 1, nothing shown before: passes
    library->events.clear();

    Advance(10);
    EXPECT_FALSE(AdsManager::showInterstitial("place", nullptr));  // count 1
    Advance(1);
    EXPECT_FALSE(AdsManager::showInterstitial("place", nullptr));  // 1 s later: still 1
    Advance(5);
    EXPECT_FALSE(AdsManager::showInterstitial("place", nullptr));  // count 2
    Advance(5);
    EXPECT_TRUE(ShowAndCount());  // count 3: forced
    // The three refusals have the same reason, so they appear as a single event.
    EXPECT_EQ(library->Count("ads_skip"), 1);
    EXPECT_EQ(library->Count("ads_force_impression"), 1);

    // Right after the impression reset the count, a request within 2 s is not counted and
    // count 0 is a multiple of every interval: forced, before the recent-advertisement rule.
    Advance(1);
    EXPECT_FALSE(AdsManager::shouldSkipPlace("place"));
}

TEST_F(AdsPacingTest, TwoImpressionsPerTenMinutesAtMost) {
    OnePlace({.group = "group", .skip_period_duration = 600, .skip_period_limit = 2});
    Start();
    Advance(10);
    EXPECT_TRUE(ShowAndCount());
    // The period starts with the first impression at +10, not with the start-up, and therefore
    // ends at +610.
    EXPECT_EQ(rules->periodEnds["group"], 1'600'000'010 + 600);
    Advance(10);
    EXPECT_TRUE(ShowAndCount());
    EXPECT_EQ(rules->periodImpressions["group"], 2);
    EXPECT_GE(rules->saves, 2);
    Advance(10);
    // Both impressions of the period are used up, so the requests at +30 and +330 are refused,
    // with one event for the two.
    EXPECT_FALSE(AdsManager::showInterstitial("place", nullptr));
    Advance(300);
    EXPECT_FALSE(AdsManager::showInterstitial("place", nullptr));
    EXPECT_EQ(library->Count("ads_skip_period"), 1);
    // The period started at +10 and ends at +610; a request after that starts a new one.
    now = 1'600'000'000.0 + 611;
    // At +611 the old period is over: the count restarts at 1 and the new end is +1211.
    EXPECT_TRUE(ShowAndCount());
    EXPECT_EQ(rules->periodImpressions["group"], 1);
    EXPECT_EQ(rules->periodEnds["group"], 1'600'000'611 + 600);
}

TEST_F(AdsPacingTest, ARepeatedReasonIsReportedOnceAndAChangedOneAgain) {
    OnePlace({.group = "group",
              .skip_after_start = 60,
              .skip_after_interstitial = 0,
              .skip_period_duration = 600,
              .skip_period_limit = 1});
    Start();
    EXPECT_TRUE(AdsManager::shouldSkipPlace("place"));
    EXPECT_TRUE(AdsManager::shouldSkipPlace("place"));
    // The clock now stands at +61, past the start-up limit of 60 s. The impression that follows
    // fills the period's limit of 1, so the next refusals have a different reason and are reported
    // again.
    Advance(61);
    EXPECT_TRUE(ShowAndCount());
    Advance(5);
    EXPECT_TRUE(AdsManager::shouldSkipPlace("place"));
    EXPECT_TRUE(AdsManager::shouldSkipPlace("place"));
    EXPECT_EQ(library->Names(),
              (std::vector<std::string>{"ads_skip_start", "interstitial_tag", "interstitial_close",
                                        "ads_skip_period"}));
}

TEST_F(AdsPacingTest, ARewardedAdvertisementCountsWhenItsRewardIsEarned) {
    OnePlace({.group = "group",
              .skip_after_rewarded = 30,
              .skip_period_duration = 600,
              .skip_period_limit = 5});
    Start();
    Advance(5);
    AdsManager::showRewarded("place", nullptr);
    AdsManager::OnRewardedClosed("unit-r");  // closed early: counts nowhere
    EXPECT_EQ(rules->periodImpressions["group"], 0);
    // 5 s later the placement still passes although skip_after_rewarded is 30, because the
    // advertisement closed early did not count as shown.
    Advance(5);
    EXPECT_FALSE(AdsManager::shouldSkipPlace("place"));
    AdsManager::showRewarded("place", nullptr);
    AdsManager::OnRewardedReceivedReward("unit-r", "coins", 1);
    AdsManager::OnRewardedClosed("unit-r");
    EXPECT_EQ(rules->periodImpressions["group"], 1);
    // 10 s after an earned reward lie within the 30 s of skip_after_rewarded, so the placement is
    // refused.
    Advance(10);
    EXPECT_TRUE(AdsManager::shouldSkipPlace("place"));
    EXPECT_EQ(library->Count("ads_skip"), 1);
    // Two advertisements were requested, but only the one with a reward is logged.
    ASSERT_EQ(game::ImpressionLogManager::Impressions().size(), 1u);
    EXPECT_EQ(game::ImpressionLogManager::Impressions()[0].impression.Type, "r");
}

}  // namespace
