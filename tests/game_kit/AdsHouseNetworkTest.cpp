/*
 * Runs the house advertising network behind AdsManager on the engine's frame loop, so loading,
 * showing, countdown and closing happen as they would in a running game. Make joins network,
 * driver and loading routine, Run steps frames, and the tests then ask AdsManager for
 * advertisements and look at the overlay on screen, the answers to callbacks and the events noted
 * in library. The kit clock follows the engine clock, so a wait of minutes costs no real time.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/EngineAssetLoaders.h"
#include "engine/core/Engine.h"
#include "game/kit/ads/HouseAdOverlay.h"
#include "game/kit/ads/HouseAdsDriver.h"
#include "game/kit/ads/HouseAdsNetwork.h"
#include "game_kit/AdsTestSupport.h"

using game::AdsManager;
using game::HouseAdOverlay;

namespace {

// Hosts the loading routine on a component, so that its waits move on with engine.Step.
class Loader : public engine::Component {
    PW_COMPONENT(Loader)
  protected:
    void Start() override { StartRoutine(AdsManager::LoadingRoutine()); }
};

// The house network behind the pacing, on the frame loop, with the kit clock on game time.
class AdsHouseNetworkTest : public ::testing::Test, public kit_test::AdsFixture {
  protected:
    // The clock source, the network and the places are all in place before Start, because the kit
    // reads them from its start-up on. The driver gets the same network object that AdsManager
    // holds, so both work on one state.
    void Make(game::HouseAdsSettings settings) {
        engine::RegisterEngineAssetLoaders();
        game::KitClock::SetSource([this] { return base + engine.Clock().time; });
        house = std::make_shared<game::HouseAdsNetwork>(settings);
        AdsManager::SetNetwork(house);
        auto object = engine::SceneObject::Create("[TavKit]");
        object->AddComponent<game::HouseAdsDriver>()->network = house;
        object->AddComponent<Loader>();
        rules->places = {{"place", "group", "always", "i"}};
        Start();
    }
    // Steps frames of 0.05 s, so Run(0.1) is two frames. Nothing in the network or the kit moves
    // between two calls of Run.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            engine.Step(0.05f);
        }
    }
    // Searches the scene afresh at each call, so an empty handle means that the overlay has left
    // the scene.
    engine::Handle<HouseAdOverlay> Overlay() { return engine.FindObjectOfType<HouseAdOverlay>(); }

    engine::Engine engine;
    double base = 1'600'000'000.0;
    std::shared_ptr<game::HouseAdsNetwork> house;
};

TEST_F(AdsHouseNetworkTest, AnInterstitialLoadsShowsAndClosesOnlyAfterItsCountdown) {
    Make({.loadSeconds = 1.5f, .interstitialSeconds = 5.0f});
    // With a load time of 1.5 s the request after 1 s is refused and the one after 2 s succeeds.
    Run(1);
    EXPECT_FALSE(AdsManager::showInterstitial("place", nullptr)) << "still loading";
    Run(1);
    EXPECT_EQ(library->Count("interstitial_loaded"), 1);
    int closed = 0;
    ASSERT_TRUE(AdsManager::showInterstitial("place", [&] { ++closed; }));
    EXPECT_TRUE(game::ImpressionLogManager::Impressions().empty())
        << "the network reports later, not from inside the call";
    Run(0.1);
    auto overlay = Overlay();
    ASSERT_TRUE(overlay);
    ASSERT_EQ(game::ImpressionLogManager::Impressions().size(), 1u);
    EXPECT_FALSE(overlay->CanClose());
    // Closing during the countdown has no effect, while a click on the picture is reported all the
    // same.
    overlay->Close();
    overlay->ClickPicture();
    EXPECT_EQ(library->Count("interstitial_click"), 1);
    Run(1);
    EXPECT_TRUE(Overlay()) << "cannot be closed during the countdown";
    // 0.1 + 1 + 4.5 s makes 5.6 s since the show, past the countdown of 5 s.
    Run(4.5);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->CanClose());
    EXPECT_TRUE(Overlay()) << "in a window it waits for the player";
    overlay->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(library->Count("interstitial_close"), 1);
    Run(0.1);
    EXPECT_FALSE(Overlay());
    Run(3);
    // The next one loaded in the background while this one showed; the kit, which forgets it
    // on the close, hears of it again when it asks.
    EXPECT_EQ(library->Count("interstitial_loaded"), 3);
    EXPECT_TRUE(AdsManager::hasInterstitial(true));
}

// With a watchdog, a house interstitial held across a close keeps the kit quiet: no watchdog
// fires and no load is asked for again and again.
TEST_F(AdsHouseNetworkTest, AnInterstitialHeldAcrossACloseIsKnownToTheKit) {
    rules->watchdogInterstitial = 60;
    Make({.loadSeconds = 1.0f, .interstitialSeconds = 1.0f, .closeByItself = true});
    Run(2);
    ASSERT_TRUE(AdsManager::showInterstitial("place", nullptr));
    Run(5);
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(library->Count("interstitial_close"), 1);
    // Taken after the close, so any further fetch in the next 150 s, which is more than two
    // watchdog periods of 60 s, would show as a difference.
    const int fetches = library->Count("interstitial_fetch");
    Run(150);
    EXPECT_TRUE(AdsManager::hasInterstitial(true));
    EXPECT_EQ(library->Count("interstitial_watchdog"), 0);
    EXPECT_EQ(library->Count("interstitial_fetch"), fetches);
}

TEST_F(AdsHouseNetworkTest, ARewardedAdvertisementWatchedToTheEndGrantsItsReward) {
    Make({.loadSeconds = 0.5f, .rewardedSeconds = 3.0f, .closeByItself = true});
    Run(1);
    std::optional<bool> rewarded;
    AdsManager::showRewarded("place", [&](bool value) { rewarded = value; });
    ASSERT_TRUE(Overlay());
    Run(2.5);
    // Checks that the optional is still empty, that is, no answer yet after 2.5 of the 3 seconds.
    // An answer of false would fail here too.
    EXPECT_FALSE(rewarded);
    Run(1);
    EXPECT_EQ(rewarded, true);
    Run(0.1);
    EXPECT_FALSE(Overlay()) << "headless, it closed by itself";
}

// Unlike an interstitial, a rewarded overlay can be closed before its time is up, here after 2 of
// 10 seconds. The answer false comes from within Close, and no impression is logged.
TEST_F(AdsHouseNetworkTest, ARewardedAdvertisementClosedEarlyGrantsNothing) {
    Make({.loadSeconds = 0.5f, .rewardedSeconds = 10.0f});
    Run(1);
    std::optional<bool> rewarded;
    AdsManager::showRewarded("place", [&](bool value) { rewarded = value; });
    Run(2);
    ASSERT_TRUE(Overlay());
    EXPECT_TRUE(Overlay()->CanClose());
    Overlay()->Close();
    EXPECT_EQ(rewarded, false);
    EXPECT_TRUE(game::ImpressionLogManager::Impressions().empty());
}

TEST_F(AdsHouseNetworkTest, ANetworkThatNeverFillsIsAskedLessAndLessOften) {
    Make({.loadSeconds = 0.2f, .failRate = 1.0f});
    Run(30);
    // Both kinds are added up because their failures lengthen one common pause, which ends at 10
    // s.
    int failures = library->Count("interstitial_error") + library->Count("rewarded_error");
    EXPECT_GE(failures, 4);
    EXPECT_FLOAT_EQ(AdsManager::DelayValue(), 10.0f);
    int before = library->Count("interstitial_fetch");
    // At a pause of 10 s, 30 s hold three tries, and a fourth can fall on the edge of the window.
    Run(30);
    EXPECT_LE(library->Count("interstitial_fetch") - before, 4) << "at most one try per pause";
    EXPECT_FALSE(AdsManager::hasInterstitial(false));
}

}  // namespace
