/*
 * Checks when AdsManager asks the network for advertisements: the growing pause after failures,
 * the first loads after the start-up and the watchdogs for loads that take too long. The first
 * test feeds reports straight into AdsManager and reads the pause. The others run the loading
 * routine on the frame loop, find its requests in network->calls and play the network's part by
 * calling the On... methods themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game_kit/AdsTestSupport.h"

using game::AdsManager;

namespace {

class AdsLoadingTest : public ::testing::Test, public kit_test::AdsFixture {};

// Reports failures one after another and collects the pause after each. No time passes in between,
// so the pause depends on the number of failures alone.
std::vector<float> Failures(int count) {
    std::vector<float> delays;
    for (int i = 0; i < count; ++i) {
        AdsManager::OnInterstitialFailed("unit-i", "no fill");
        delays.push_back(AdsManager::DelayValue());
    }
    return delays;
}

TEST_F(AdsLoadingTest, FailedLoadsBackOffToTenSecondsAndASuccessResetsTheSteps) {
    EXPECT_FLOAT_EQ(AdsManager::DelayValue(), 0.5f);
    // The values follow 0.25 * (2^n - 1) with a ceiling of 10: n = 2 gives 0.75, n = 5 gives 7.75,
    // and n = 6 would give 15.75 and is cut to 10. After the start-up the row begins at n = 2,
    // after a success at n = 1, which is why the second list has 0.25 in front.
    EXPECT_EQ(Failures(7), (std::vector<float>{0.75f, 1.75f, 3.75f, 7.75f, 10, 10, 10}));
    AdsManager::OnRewardedLoaded("unit-r", "");
    EXPECT_FLOAT_EQ(AdsManager::DelayValue(), 0.5f);
    EXPECT_EQ(Failures(7), (std::vector<float>{0.25f, 0.75f, 1.75f, 3.75f, 7.75f, 10, 10}));
    // The two kinds share one row of steps: an interstitial that loaded resets it, and the
    // rewarded failure after it gets the first step, 0.25.
    AdsManager::OnInterstitialLoaded("unit-i", "");
    AdsManager::OnRewardedFailed("unit-r", "timeout");
    EXPECT_FLOAT_EQ(AdsManager::DelayValue(), 0.25f);
}

// Runs the loading routine on the frame loop with the kit clock following game time.
class Loader : public engine::Component {
    PW_COMPONENT(Loader)
  protected:
    void Start() override { StartRoutine(AdsManager::LoadingRoutine()); }
};

class AdsLoadingRoutineTest : public AdsLoadingTest {
  protected:
    AdsLoadingRoutineTest() {
        // Kit time moves only when the engine steps, so the tests can let a load become overdue by
        // running frames.
        game::KitClock::SetSource([this] { return base + engine::Engine::Current().Clock().time; });
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            engine.Step(0.05f);
        }
    }
    engine::Engine engine;
    double base = 1'600'000'000.0;
};

TEST_F(AdsLoadingRoutineTest, LoadsBothKindsAfterStartUpAndAgainAfterAFailure) {
    network->started = false;
    Start();
    engine::SceneObject::Create("[ads]")->AddComponent<Loader>();
    Run(2);
    EXPECT_TRUE(network->calls.empty()) << "nothing before the network has started";
    network->started = true;
    Run(1);
    EXPECT_EQ(network->calls, (std::vector<std::string>{"load i unit-i", "load r unit-r"}));
    EXPECT_EQ(library->Names(), (std::vector<std::string>{"interstitial_fetch", "rewarded_fetch"}));

    // One kind is answered with a success and the other with a failure. Since calls is emptied
    // afterwards, the list holds just the repeated requests, and the loaded interstitial must not
    // be among them.
    AdsManager::OnInterstitialLoaded("unit-i", "");
    AdsManager::OnRewardedFailed("unit-r", "no fill");
    network->calls.clear();
    Run(3);
    EXPECT_EQ(network->calls, (std::vector<std::string>{"load r unit-r"}));
}

TEST_F(AdsLoadingRoutineTest, AWatchdogReloadsAKindThatHasNotLoadedForTooLong) {
    rules->watchdogInterstitial = 5;
    Start();
    engine::SceneObject::Create("[ads]")->AddComponent<Loader>();
    Run(1);
    network->calls.clear();
    library->events.clear();
    // The first loads are never answered. After 1 + 7 seconds the limit of 5 s has passed once,
    // and a second period would end only at about 10 s, so one watchdog and one new load are
    // expected.
    Run(7);
    EXPECT_EQ(network->calls, (std::vector<std::string>{"load i unit-i"}));
    EXPECT_EQ(library->Count("interstitial_watchdog"), 1);
}

TEST_F(AdsLoadingRoutineTest, NoInterstitialIsLoadedForAPremiumPlayer) {
    rules->premium = true;
    Start();
    engine::SceneObject::Create("[ads]")->AddComponent<Loader>();
    Run(3);
    EXPECT_EQ(network->calls, (std::vector<std::string>{"load r unit-r"}));
}

// A watchdog fires only for a kind the kit wants loaded and has waited for too long: not at
// every start (the wait counts from the start-up), and never for a premium player's
// interstitials, which are not loaded at all.
TEST_F(AdsLoadingRoutineTest, WatchdogsFireOnlyForALoadThatIsOverdue) {
    struct Case {
        const char* name;
        bool premium;
        bool loads;  // the network reports every load as done at once
        int interstitialWatchdogs;
        int rewardedWatchdogs;
    };
    for (const Case& c : {
             Case{"loading fine", false, true, 0, 0},
             Case{"premium, loading fine", true, true, 0, 0},
             // Nothing ever loads: one watchdog a minute and kind, after the first minute.
             Case{"no fill", false, false, 2, 2},
             Case{"premium, no fill", true, false, 0, 2},
         }) {
        SCOPED_TRACE(c.name);
        // The manager's state outlives a case, so each one resets it and hands over environment
        // and network again. The limits are set on the rules object after that and still count,
        // because AdsManager works with the same object.
        AdsManager::Reset();
        AdsManager::SetEnvironment(rules);
        AdsManager::SetNetwork(network);
        rules->premium = c.premium;
        rules->watchdogInterstitial = 60;
        rules->watchdogRewarded = 60;
        library->events.clear();
        Start();
        auto loader = engine::SceneObject::Create("[ads]");
        loader->AddComponent<Loader>();
        // 125 s reach past the watchdogs at about 60 and 120 s but not to a third at 180 s. Going
        // second by second lets the test answer loads soon after they are asked for.
        for (int second = 0; second < 125; ++second) {
            Run(1);
            if (c.loads) {
                for (const std::string& call : network->calls) {
                    if (call == "load i unit-i") {
                        AdsManager::OnInterstitialLoaded("unit-i", "");
                    } else if (call == "load r unit-r") {
                        AdsManager::OnRewardedLoaded("unit-r", "");
                    }
                }
            }
            // Emptied each second so that a request is answered once and not again in the next
            // round.
            network->calls.clear();
        }
        EXPECT_EQ(library->Count("interstitial_watchdog"), c.interstitialWatchdogs);
        EXPECT_EQ(library->Count("rewarded_watchdog"), c.rewardedWatchdogs);
        // The routine of this case must be gone before the next begins, or two of them would drive
        // the same AdsManager and the counts would double. The short run gives the engine frames
        // in which to carry out the removal.
        engine::Destroy(loader);
        Run(0.1);
    }
}

}  // namespace
