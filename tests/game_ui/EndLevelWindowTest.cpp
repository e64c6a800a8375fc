/*
 * Tests the end-of-level windows from opening to the claimed reward: title, claim caption, coin
 * counter, shine effect and claim event. Build assembles a window on an inactive object and leaves
 * its title and claim button in the fixture; a test wires that title to the field its window type
 * uses, calls Show with a reward and clicks through the input system. A coin flight then lowers
 * the counter and raises the ProgressManager balance, while the fixture's subscription collects
 * announced claims. Frames advance in Click, Step and Run, so where those calls stand decides what
 * the checks see.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiPrefabs.h"
#include "UiTestFixture.h"
#include "engine/core/Random.h"
#include "game/common/EffectHandler.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace game::test {
namespace {

std::shared_ptr<engine::Prefab> ShinePrefab() {
    auto root = std::make_unique<engine::SceneObject>("Shine");
    root->AddComponent<EffectHandler>();
    return std::make_shared<engine::Prefab>(std::move(root));
}

// A window manager with a coin bar and a quick 10-coin flight, and end-level windows built
// in the scene: a claim button, the coin counter and icon, a title.
class EndLevelWindowTest : public UiTest {
  protected:
    EndLevelWindowTest() {
        // A fixed seed gives whatever draws from engine::Random the same numbers on each run.
        engine::Random::InitState(3);
        progress = engine::SceneObject::Create("Progress")->AddComponent<ProgressManager>();
        auto controller =
            engine::SceneObject::Create("Coins", canvasObject)->AddComponent<CoinController>();
        controller->animationCoinPrefab = CoinPrefab();
        CoinAnimationInfo& info = controller->coinAnimationInfo;
        // With a reward of 100, each of the ten coins stands for 10. They leave 0.05 s apart, so
        // the last goes about 9 * 0.05 = 0.45 s, or 27 frames, after the first. The countdown
        // test's 40-frame loop relies on this, so longer delays here need a longer loop there.
        info.animationsCoinsCount = 10;
        info.delayBetweenCoins = 0.05f;
        info.delayForStartFly = 0.1f;
        info.moveAnimationInfo = Timing(0.2f);
        info.startMoveAnimationInfo = Timing(0.05f);
        info.delayAfterAnimation = 0.1f;

        manager = CoinWindowManager(canvasObject, controller);

        // OnClaimClicked is static, so this records claims from whichever window raises it. The
        // subscription is a member so that it lasts through the test body.
        claims = engine::Subscription<game::WindowType, int>(
            BaseEndLevelWindow::OnClaimClicked,
            [this](game::WindowType type, int coins) { claimed.emplace_back(type, coins); });
    }

    // The window's object stays inactive until Show, as when the manager opens it.
    template <class W>
    engine::Handle<W> Build(game::WindowType type, bool withCounter = true) {
        auto root = Element("EndWindow", {270, 480}, {540, 960});
        // Made inactive before the window component is added, so the fields below are filled in
        // before the object first becomes active.
        root->Owner().SetActive(false);
        auto claimObject = MakeButton("Claim", {270, 200}, root->GameObject());
        auto caption = Element("Caption", {40, 30}, {80, 60}, claimObject->GameObject());
        auto captionText = caption->Owner().AddComponent<engine::UiText>();
        // A text no test expects, so that finding "CLAIM" later proves the window wrote the
        // caption itself.
        captionText->text = "AUTHORED";
        auto claim = claimObject->Owner().AddComponent<ClaimButton>();
        claim->button = claimObject;
        claim->buttonText = captionText;
        auto window = root->Owner().AddComponent<W>();
        window->windowType = type;
        window->claimButton = claim;
        // Without a counter, coinText stays an empty handle, which makes the window skip the coin
        // flight.
        if (withCounter) {
            window->coinText = Element("Coins", {300, 500}, {100, 40}, root->GameObject())
                                   ->Owner()
                                   .AddComponent<engine::UiText>();
        }
        window->coinImage = Element("CoinIcon", {220, 500}, {40, 40}, root->GameObject())
                                ->Owner()
                                .AddComponent<engine::UiImage>();
        window->shineEffectGenerateInfo.effect = ShinePrefab();
        // Left unwired because the field differs by window type (winText, loseText). It is a child
        // of the root, so a copy of the window carries its own title. Each Build overwrites title
        // and claimButton, so they refer to the latest window.
        title = Element("Title", {270, 700}, {400, 80}, root->GameObject())
                    ->Owner()
                    .AddComponent<engine::UiText>();
        claimButton = claimObject;
        return window;
    }
    static std::shared_ptr<EndLevelInfo> Reward(int coins) {
        auto info = std::make_shared<EndLevelInfo>();
        info->coinsCount = coins;
        return info;
    }

    engine::Handle<ProgressManager> progress;
    engine::Handle<WindowManager> manager;
    engine::Handle<engine::UiText> title;
    engine::Handle<engine::Button> claimButton;
    engine::Subscription<game::WindowType, int> claims;
    std::vector<std::pair<game::WindowType, int>> claimed;
};

TEST_F(EndLevelWindowTest, TitlesAndCaptions) {
    // The win title shows this number as it stands: 7 gives "LEVEL 7", not the level to be played
    // next.
    progress->SetLastCompletedLevel(7);
    auto win = Build<BaseWinWindow>(game::WindowType::WinScreen);
    win->winText = title;
    win->Show(Reward(0));
    EXPECT_EQ(title->text, "LEVEL 7");

    auto lose = Build<BaseLoseWindow>(game::WindowType::LoseScreen);
    lose->loseText = title;
    lose->Show(Reward(0));
    EXPECT_EQ(title->text, "LEVEL FAILED");

    auto bonus = Build<BaseBonusBaseEndWindow>(game::WindowType::BonusScreen);
    bonus->Show(Reward(0));
    EXPECT_EQ(bonus->claimButton->buttonText->text, "CLAIM");
}

TEST_F(EndLevelWindowTest, ClaimCountsDownAsCoinsLeaveThenAnnouncesOnce) {
    auto window = Build<BaseLoseWindow>(game::WindowType::LoseScreen);
    window->loseText = title;
    std::vector<std::string> counter;
    window->Show(Reward(100));
    EXPECT_EQ(window->coinText->text, "100");
    // Kept as a handle to the effect itself, so the check after the countdown can tell that the
    // object is gone and not merely that the window forgot it.
    auto shine = window->CurrentEffect();
    ASSERT_TRUE(shine);

    // Click runs two frames, one for the press and one for the release. The first coin has left by
    // the time it returns, which is why the recorded texts begin at "90" and not "100".
    Click(*claimButton);
    for (int i = 0; i < 40 && claimed.empty(); ++i) {
        // Records a text only when it differs from the last one, so the frames between two coins
        // add nothing. A step that skipped a coin would show as a missing entry.
        if (counter.empty() || counter.back() != window->coinText->text) {
            counter.push_back(window->coinText->text);
        }
        Step();
    }
    EXPECT_EQ(counter, (std::vector<std::string>{"90", "80", "70", "60", "50", "40", "30", "20",
                                                 "10", "0"}));
    EXPECT_FALSE(window->coinText->Enabled());
    EXPECT_FALSE(window->coinImage->Enabled());
    EXPECT_FALSE(shine);
    EXPECT_TRUE(claimed.empty());  // only when the flight has ended
    Run(1.0f);
    // One claim with the full 100, not one for each of the ten coins.
    EXPECT_EQ(claimed,
              (std::vector<std::pair<game::WindowType, int>>{{game::WindowType::LoseScreen, 100}}));
    EXPECT_EQ(progress->CoinsCount(), 100);

    Click(*claimButton);  // disabled after the first claim
    Run(1.0f);
    EXPECT_EQ(claimed.size(), 1u);
}

TEST_F(EndLevelWindowTest, ZeroRewardHidesTheCounterAtTheFirstCoin) {
    auto window = Build<BaseBonusBaseEndWindow>(game::WindowType::BonusScreen);
    window->Show(Reward(0));
    EXPECT_EQ(window->coinText->text, "0");
    Click(*claimButton);
    // No Run is needed first: the counter hides once it stands at 0, and with no reward it already
    // does when the first coin leaves. The claim must still be announced, with 0 coins.
    EXPECT_FALSE(window->coinText->Enabled());
    EXPECT_FALSE(window->CurrentEffect());
    Run(1.5f);
    EXPECT_EQ(claimed,
              (std::vector<std::pair<game::WindowType, int>>{{game::WindowType::BonusScreen, 0}}));
}

TEST_F(EndLevelWindowTest, WithoutACounterTheClaimIsAnnouncedAtOnce) {
    auto window = Build<BaseBonusBaseEndWindow>(game::WindowType::BonusScreen, false);
    window->Show(Reward(50));
    Click(*claimButton);
    // Checked straight after the click: with no flight to wait for, the claim is raised within
    // Click's two frames.
    EXPECT_EQ(claimed,
              (std::vector<std::pair<game::WindowType, int>>{{game::WindowType::BonusScreen, 50}}));
    // Gives a stray flight time to land before the balance is read. The claim carried 50, yet the
    // balance stays 0, so crediting comes with the flight and not with the announcement.
    Run(1.0f);
    EXPECT_EQ(progress->CoinsCount(), 0);  // no coins flew
}

TEST_F(EndLevelWindowTest, OtherInfoCountsAsNoReward) {
    auto window = Build<BaseWinWindow>(game::WindowType::WinScreen);
    window->winText = title;
    // The base info has no coinsCount, so the window must accept it and show 0 instead of failing.
    window->Show(std::make_shared<BaseWindowInfo>());
    EXPECT_EQ(window->coinText->text, "0");
}

TEST_F(EndLevelWindowTest, ThroughTheManagerFromAnAsset) {
    progress->SetLastCompletedLevel(3);
    auto built = Build<BaseWinWindow>(game::WindowType::WinScreen);
    built->winText = title;
    // AsAsset destroys the original after cloning it, so built, title and claimButton are dead
    // from here on. The checks below have to go through the window the manager made.
    manager->windowsPrefabs.push_back(AsAsset(built->GameObject()));
    manager->windowTransform = canvasObject;
    manager->ShowWindow(game::WindowType::WinScreen, Reward(20));
    ASSERT_EQ(manager->ActiveWindows().size(), 1u);
    auto window = manager->ActiveWindows()[0].As<BaseWinWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->winText->text, "LEVEL 3");
    // Proves the reference was remapped into the copy: winText must lie under this window's own
    // object, not point back at the original title.
    EXPECT_TRUE(window->winText->Owner().IsChildOf(window->Owner()));
    EXPECT_EQ(window->coinText->text, "20");
    Click(*window->claimButton->button);
    Run(1.5f);
    EXPECT_EQ(claimed,
              (std::vector<std::pair<game::WindowType, int>>{{game::WindowType::WinScreen, 20}}));
    EXPECT_EQ(progress->CoinsCount(), 20);
    bool hidden = false;
    // This window has no animations, so its hide finishes inside the call and the callback has run
    // before any frame passes. The object's removal is checked one frame later.
    manager->Hide(game::WindowType::WinScreen, [&] { hidden = true; });
    EXPECT_TRUE(hidden);
    Step();
    EXPECT_FALSE(window);
}

}  // namespace
}  // namespace game::test
