/*
 * Checks how a coin reward travels from the window manager through flying coins into the stored
 * total and the coin bar. The fixture wires a manager, a controller and a progress store together,
 * and its callbacks record the amount each coin carries when it is made, starts its curve and
 * lands. StartCoinAnimation sets a flight going, Run moves time on, and the tests compare the
 * records with times worked out from the settings in the constructor. Other tests drive the bar
 * alone, to see it slide and bounce.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiPrefabs.h"
#include "UiTestFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiText.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/coins/CoinAnimation.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/windows/WindowManager.h"

namespace game::test {
namespace {

// A window manager with a coin bar and a coin controller: 10 coins, one every 0.1 s, each
// flying 0.3 s after a 0.2 s pause; the end is announced 0.25 s after the last landing.
class CoinsTest : public UiTest {
  protected:
    CoinsTest() {
        // A fixed seed makes random draws repeat from run to run.
        engine::Random::InitState(7);
        progress = engine::SceneObject::Create("Progress")->AddComponent<ProgressManager>();
        auto controllerObject = engine::SceneObject::Create("Coins", canvasObject);
        controller = controllerObject->AddComponent<CoinController>();
        controller->animationCoinPrefab = CoinPrefab();
        CoinAnimationInfo& info = controller->coinAnimationInfo;
        info.animationsCoinsCount = 10;
        info.delayBetweenCoins = 0.1f;
        info.delayForStartFly = 0.2f;
        info.moveAnimationInfo = Timing(0.3f);
        info.startMoveAnimationInfo = Timing(0.1f);
        info.delayAfterAnimation = 0.25f;
        info.minBezieOffset = {-50, -50};
        info.maxBezieOffset = {50, 50};

        manager = CoinWindowManager(canvasObject, controller);
        bar = manager->CurrentCoinBar();

        callbacks = std::make_shared<CoinAnimationCallbacks>();
        callbacks->onInitialized.Add([this](int n) { initialized.push_back(n); });
        callbacks->onStartFly.Add([this](int n) { started.push_back(n); });
        callbacks->onEndFly.Add([this](int n) {
            landed.push_back(n);
            // The total is read inside the landing callback, which shows whether this coin has
            // been credited by the time the caller hears of it.
            totalsSeenByCaller.push_back(progress->CoinsCount());
        });
        callbacks->animationEnded.Add([this] { ++ended; });
        ProgressManager::OnCoinsCountChanged.Add([this](int c) { totals.push_back(c); });
    }
    // The event is static and the constructor's handler captures this, so it has to be removed
    // before the fixture is gone.
    ~CoinsTest() override { ProgressManager::OnCoinsCountChanged.Clear(); }

    std::string BarText() const { return bar->coinText->text; }

    engine::Handle<ProgressManager> progress;
    engine::Handle<CoinController> controller;
    engine::Handle<WindowManager> manager;
    engine::Handle<CoinBar> bar;
    std::shared_ptr<CoinAnimationCallbacks> callbacks;
    std::vector<int> initialized, started, landed, totals, totalsSeenByCaller;
    int ended = 0;
};

// Each coin carries the whole part of reward / coins, and the last also gets the remainder: 105
// over 10 gives nine coins of 10 and one of 15, while 7 over 10 gives nine coins of 0 and one of
// 7.
TEST_F(CoinsTest, RewardIsSplitOverTheCoinsAndTheLastTakesTheRest) {
    struct Case {
        int reward;
        int coins;
        std::vector<int> carried;
    };
    const Case cases[] = {
        {100, 10, std::vector<int>(10, 10)},
        {7, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {105, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 15}},
        {0, 10, std::vector<int>(10, 0)},
        {42, 1, {42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reward) + " in " + std::to_string(c.coins));
        // The same callbacks serve all the cases, so the records start afresh for each one.
        initialized.clear();
        landed.clear();
        ended = 0;
        controller->coinAnimationInfo.animationsCoinsCount = c.coins;
        manager->StartCoinAnimation({100, 100, 0}, c.reward, callbacks);
        EXPECT_EQ(initialized.size(), 1u);  // the first coin is made before the call returns
        // With ten coins, the last is made at 0.9 s, lands at 0.9 + 0.2 + 0.3 = 1.4 s, and the end
        // follows at 1.65 s.
        Run(2.5f);
        EXPECT_EQ(initialized, c.carried);
        EXPECT_EQ(landed, c.carried);
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(CoinsTest, EachLandingCreditsItsCoinsAndBouncesTheBar) {
    progress->SetCoinsCount(5);
    // Setting the starting total can itself be reported, and totals should hold landings only.
    totals.clear();
    manager->StartCoinAnimation({100, 100, 0}, 100, callbacks);
    // The first landing is due at 0.2 + 0.3 = 0.5 s, so none has happened yet at 0.45 s.
    Run(0.45f);
    EXPECT_TRUE(landed.empty());
    Run(1.2f);
    EXPECT_EQ(landed, std::vector<int>(10, 10));
    EXPECT_EQ(totals, (std::vector<int>{15, 25, 35, 45, 55, 65, 75, 85, 95, 105}));
    // The caller's handler runs before the crediting one.
    EXPECT_EQ(totalsSeenByCaller, (std::vector<int>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));
    EXPECT_EQ(progress->CoinsCount(), 105);
    EXPECT_EQ(BarText(), "105");
}

TEST_F(CoinsTest, TimelineOfAFlight) {
    controller->coinAnimationInfo.animationsCoinsCount = 3;
    manager->StartCoinAnimation({100, 100, 0}, 30, callbacks);
    EXPECT_FALSE(InputOn());
    // Coins made at 0, 0.1, 0.2; input back at 0.3 whether or not they have landed.
    Run(0.25f);
    EXPECT_EQ(initialized.size(), 3u);
    EXPECT_EQ(started.size(), 1u);  // the first starts its curve at 0.2
    EXPECT_FALSE(InputOn());
    Run(0.07f);
    EXPECT_TRUE(InputOn());
    // Landings at 0.5, 0.6, 0.7; the end 0.25 s after the last.
    Run(0.4f);
    EXPECT_EQ(landed.size(), 3u);
    EXPECT_EQ(ended, 0);
    Run(0.3f);
    EXPECT_EQ(ended, 1);
    Step();
    EXPECT_EQ(controller->Owner().ChildCount(), 0u);  // landed coins are destroyed
}

TEST_F(CoinsTest, CoinEndsOnTheBarsCoin) {
    controller->coinAnimationInfo.animationsCoinsCount = 1;
    // Taken before the flight, so the coin is compared with where the bar's coin stood at the
    // start.
    const engine::Vector3 target = bar->CoinPosition();
    manager->StartCoinAnimation({100, 100, 0}, 1, callbacks);
    auto coin = controller->Owner().GetChild(0)->GetComponent<CoinAnimation>();
    // The 0.2 s pause is over and the landing at 0.5 s is still ahead, so the coin is on its
    // curve.
    Run(0.25f);
    ASSERT_TRUE(coin->IsMoveAvailable());
    EXPECT_EQ(coin->Points().back(), target);
    engine::Vector3 last{0.0f};
    // The position has to be read during the landing, because the coin is destroyed afterwards.
    callbacks->onEndFly.Add([&](int) { last = coin->Owner().Position(); });
    Run(0.4f);
    EXPECT_EQ(last, target);
}

// With no coins there is no last landing to count from, so animationEnded stays silent. A caller
// that waits for it must not start a flight of zero coins.
TEST_F(CoinsTest, NoCoinsReleasesInputAtOnceAndNeverEnds) {
    controller->coinAnimationInfo.animationsCoinsCount = 0;
    manager->StartCoinAnimation({0, 0, 0}, 10, callbacks);
    EXPECT_TRUE(InputOn());
    Run(1.0f);
    EXPECT_TRUE(initialized.empty());
    EXPECT_EQ(ended, 0);
}

// The bar rests at x = 700 when hidden and at x = 450 when shown. A slide is still under way after
// 0.2 s and has finished within 0.45 s.
TEST_F(CoinsTest, BarFollowsTheStoreAndSlides) {
    EXPECT_EQ(BarText(), "0");
    progress->SetCoinsCount(33);  // a change made elsewhere shows at once
    EXPECT_EQ(BarText(), "33");

    auto rect = bar->rectTransform;
    EXPECT_FLOAT_EQ(bar->BeginXPosition(), 700.0f);
    manager->ShowCoinBar();
    Run(0.2f);
    const float midway = rect->AnchoredPosition().x;
    EXPECT_LT(midway, 700.0f);
    EXPECT_GT(midway, 450.0f);
    // Hiding during the slide in turns it back from where it is.
    manager->HideCoinBar(true);
    Step();
    // A hide that began again from the shown place at 450 would fall below midway here.
    EXPECT_GT(rect->AnchoredPosition().x, midway);
    Run(0.45f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 700.0f);
    manager->ShowCoinBar();
    Run(0.45f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 450.0f);
}

TEST_F(CoinsTest, LandingDuringABounceRestartsTheGrowth) {
    bar->CoinCollected();
    Step();
    const float grown = bar->Owner().LocalScale().x;
    EXPECT_GT(grown, 1.0f);
    bar->CoinCollected();
    Step();
    // Had the second call put the scale back to 1, one step would only have reached grown again.
    // Being larger shows that growth goes on from the present scale.
    EXPECT_GT(bar->Owner().LocalScale().x, grown);
    Run(0.2f);
    EXPECT_FLOAT_EQ(bar->Owner().LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace game::test
