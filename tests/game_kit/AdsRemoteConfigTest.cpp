/*
 * Runs AdsManager on placements, groups and watchdog limits parsed from JSON, with the period
 * counters and the premium flag kept in game::Storage. The fixture puts this environment in place
 * of the plain rules table and hands it the configuration and the loading flag through callbacks,
 * so a test can change either of them later and the environment sees the change.
 */
#include <gtest/gtest.h>

#include "engine/net/DataFiles.h"
#include "engine_settings/SettingsTestSupport.h"
#include "game/kit/Storage.h"
#include "game/kit/ads/RemoteConfigAdsEnvironment.h"
#include "game_kit/AdsTestSupport.h"

using game::AdsManager;

namespace {

constexpr const char* CONFIG = R"({
  "ads_places": [
    {"place": "ad_interstitial_level_completed", "group": "levels", "status": "skip", "type": "i"},
    {"place": "ad_interstitial_level_completed", "group": "levels", "status": "always", "type": "i"},
    {"place": "ad_rewarded_revive", "group": "rewards", "status": "always", "type": "r"}
  ],
  "ads_groups": [
    {"group": "levels", "skip_after_start": 0, "skip_period_duration": 600, "skip_period_limit": 1}
  ],
  "ads_settings": {"watchdog_interstitial": 30, "watchdog_rewarded": 45}
})";

// The pacing reading a parsed remote configuration and the kit's stored record.
class AdsRemoteConfigTest : public ::testing::Test, public kit_test::AdsFixture {
  protected:
    AdsRemoteConfigTest() {
        // The data path is set before the storage is used, so that the record is saved in the
        // test's own directory.
        engine::SetPersistentDataPath(dir);
        game::Storage::Reset();
        std::string error;
        auto parsed = game::RemoteConfig::Parse(CONFIG, error);
        EXPECT_TRUE(parsed) << error;
        // After a failed parse the test is marked as failed but goes on with an empty
        // configuration instead of reading a missing value.
        config = parsed.value_or(game::RemoteConfig{});
        environment = std::make_shared<game::RemoteConfigAdsEnvironment>(
            [this]() -> const game::RemoteConfig& { return config; }, [this] { return loaded; });
        AdsManager::SetEnvironment(environment);
    }
    ~AdsRemoteConfigTest() override {
        game::Storage::Reset();
        engine::SetPersistentDataPath({});
    }

    std::filesystem::path dir = settings_test::MakeTestDir();
    game::RemoteConfig config;
    bool loaded = true;
    std::shared_ptr<game::RemoteConfigAdsEnvironment> environment;
};

TEST_F(AdsRemoteConfigTest, TheFirstEntryOfAPlacementCountsAndPeriodsLiveInTheStoredRecord) {
    Start();
    Advance(5);
    const std::string place = "ad_interstitial_level_completed";
    EXPECT_TRUE(ShowAndCount(place));
    EXPECT_EQ(game::Storage::Data().adsGroupPeriodImpressions["levels"], 1);
    EXPECT_TRUE(std::filesystem::exists(game::Storage::File())) << "saved after the impression";
    Advance(5);
    // The second entry says "always"; the first says "skip" and its group's period is full.
    EXPECT_TRUE(AdsManager::shouldSkipPlace(place));
    EXPECT_EQ(library->Count("ads_skip_period"), 1);
    // "rewards" has no entry in ads_groups, but the status "always" never looks for one.
    EXPECT_FALSE(AdsManager::shouldSkipPlace("ad_rewarded_revive"));
    EXPECT_EQ(environment->WatchdogInterstitial(), 30);
    EXPECT_EQ(environment->WatchdogRewarded(), 45);
}

TEST_F(AdsRemoteConfigTest, TheFreshRecordRefusesEveryPlacementOnceLoadingHasFinished) {
    // The environment already exists at this point; it reads the configuration through its
    // callback and so finds the empty one.
    config = game::RemoteConfig{};
    Start();
    EXPECT_TRUE(AdsManager::shouldSkipPlace("ad_interstitial_level_completed"));
    EXPECT_EQ(library->Count("ads_place_not_found"), 1);
    EXPECT_EQ(environment->WatchdogInterstitial(), 0);
    loaded = false;
    EXPECT_FALSE(AdsManager::shouldSkipPlace("ad_interstitial_level_completed"))
        << "before loading has finished everything passes";
}

TEST_F(AdsRemoteConfigTest, APremiumPlayerInTheStoredRecordSeesNoInterstitial) {
    game::Storage::Data().isPremium = true;
    Start();
    int closed = 0;
    // This placement has the status "always", so the refusal comes from the premium flag and not
    // from the pacing. The close callback still runs, which lets the caller carry on.
    EXPECT_FALSE(AdsManager::showInterstitial("ad_rewarded_revive", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
}

}  // namespace
