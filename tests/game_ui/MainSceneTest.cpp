/*
 * Runs the real main scene in an offline session and checks that its windows, coin bar and coin
 * controller are wired up and work together. SetUp starts the session, waits for a playable level
 * and finds the window manager, through which the tests then act. Open clears away the level's own
 * windows and shows one of a given type, and Click sends pointer events through the input system
 * as a player would. Times come from the scene's own settings, so the waits are generous, and coin
 * totals are compared with the amount held before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/assets/Resources.h"
#include "engine/core/UrlOpener.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/board/TouchManager.h"
#include "game/kit/TavKit.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/coins/CoinBar.h"
#include "game/ui/coins/CoinController.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseReviveWindow.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/RateUsWindow.h"
#include "game/ui/windows/WindowManager.h"
#include "support/MainSceneSession.h"

namespace {

using testing_support::FRAME_STEP;

// The committed main scene with its window manager, coin bar and coin controller, after the
// splash has handed over.
class MainSceneTest : public ::testing::Test {
  protected:
    // This is SetUp and not a constructor because the ASSERT macros return from the function,
    // which a constructor does not allow. A failure here also keeps the test body from running.
    void SetUp() override {
        options = testing_support::OfflineSessionOptions("game_ui", 5, PW_SOURCE_CONTENT);
        ASSERT_TRUE(session.Start(options, false));
        testing_support::WaitForPlayableLevel(session);
        manager = session.Engine().FindObjectOfType<game::WindowManager>();
        ASSERT_TRUE(manager);
    }
    void Run(float seconds) { testing_support::RunFor(session, seconds); }

    // Presses and releases the pointer on the control's centre.
    void Click(const engine::Component& control) {
        auto rect = control.GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect);
        // Brings the layout up to date first, since the screen rectangle of a window that has just
        // opened or moved could otherwise be stale and the click would miss.
        rect->UpdateLayoutChain();
        const engine::Vector2 centre = rect->ScreenRect().Center();
        engine::InputSystem::Inject().PointerDown(centre);
        // The press and the release each get a frame, so the control sees them as two events.
        Run(FRAME_STEP);
        engine::InputSystem::Inject().PointerUp(centre);
        Run(FRAME_STEP);
    }
    // Shows the committed window of the type through the manager, after the level's own
    // windows are out of the way.
    template <class W>
    engine::Handle<W> Open(game::WindowType type, std::shared_ptr<game::BaseWindowInfo> info) {
        manager->Hide(game::WindowType::MenuScreen);
        manager->Hide(game::WindowType::GameScreen);
        // Gives the two windows time to finish hiding before the next one opens.
        Run(1.0f);
        manager->ShowWindow(type, std::move(info));
        // ShowWindow's result is not used here, so the window is looked up by type among the
        // active ones. The handle is null if none matches, which callers check with ASSERT_TRUE.
        for (const auto& window : manager->ActiveWindows()) {
            if (window->WindowType() == type) {
                return window.template As<W>();
            }
        }
        return nullptr;
    }

    app::Options options;
    app::GameSession session;
    engine::Handle<game::WindowManager> manager;
};

TEST_F(MainSceneTest, ManagerHoldsTheBarsAndOneAssetPerWindowType) {
    EXPECT_TRUE(manager->CurrentCoinBar());
    EXPECT_TRUE(manager->CurrentProgressBar());
    ASSERT_TRUE(manager->coinController);
    EXPECT_TRUE(manager->coinController->animationCoinPrefab);
    std::set<game::WindowType> types;
    for (const auto& prefab : manager->windowsPrefabs) {
        ASSERT_TRUE(prefab);
        auto window = prefab->Root().GetComponent<game::BaseWindow>();
        ASSERT_TRUE(window) << prefab->ResourcePath();
        // insert reports false in second when the type is already in the set, so two assets for
        // one window type fail here, with the path of the later one in the message.
        EXPECT_TRUE(types.insert(window->WindowType()).second) << prefab->ResourcePath();
        // The asset's path has to follow from its type, as "Windows/" plus the type's name, so
        // renaming either one alone breaks this.
        EXPECT_EQ(prefab->ResourcePath(),
                  "Windows/" + std::string(game::WindowTypeName(window->WindowType())));
    }
    EXPECT_TRUE(types.count(game::WindowType::MenuScreen));
    EXPECT_TRUE(types.count(game::WindowType::GameScreen));
}

TEST_F(MainSceneTest, CoinsFlyIntoTheBarAndAreCredited) {
    auto& progress = game::ProgressManager::Instance();
    const int before = progress.CoinsCount();
    manager->ShowCoinBar();
    Run(0.5f);
    auto bar = manager->CurrentCoinBar();
    auto callbacks = std::make_shared<game::CoinAnimationCallbacks>();
    int ended = 0;
    callbacks->animationEnded.Add([&] { ++ended; });
    const engine::Vector3 centre = manager->coinController->Owner().Position();
    manager->StartCoinAnimation(centre, 50, callbacks);
    // Long enough for coins to be in the air, which the child count shows; after 3 s more they
    // have landed and been destroyed.
    Run(0.3f);
    EXPECT_GT(manager->coinController->Owner().ChildCount(), 0u);
    Run(3.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(progress.CoinsCount(), before + 50);
    EXPECT_EQ(bar->coinText->text, std::to_string(before + 50));
    EXPECT_EQ(manager->coinController->Owner().ChildCount(), 0u);
    EXPECT_FALSE(game::TouchManager::IsInputDisabled());
}

TEST_F(MainSceneTest, CommittedWinWindowClaimsItsCoins) {
    auto& progress = game::ProgressManager::Instance();
    const int before = progress.CoinsCount();
    std::vector<int> claims;
    engine::Subscription<game::WindowType, int> claimed(
        game::BaseEndLevelWindow::OnClaimClicked,
        [&](game::WindowType, int coins) { claims.push_back(coins); });
    auto info = std::make_shared<game::EndLevelInfo>();
    info->coinsCount = 30;
    auto window = Open<game::BaseWinWindow>(game::WindowType::WinScreen, info);
    ASSERT_TRUE(window);
    // Lets the window finish showing, since input stays off until then and the click would be
    // lost.
    Run(1.5f);
    EXPECT_EQ(window->coinText->text, "30");
    Click(*window->claimButton->button);
    Run(3.0f);
    EXPECT_EQ(claims, std::vector<int>{30});
    EXPECT_EQ(progress.CoinsCount(), before + 30);
}

// A click 0.8 s after opening has no effect, while one a little after 2 s restarts. The last wait
// of 6 s shows that the restart is raised just once and that the window is gone.
TEST_F(MainSceneTest, CommittedReviveWindowRestartsAfterItsLock) {
    int restarts = 0;
    engine::Subscription<> restarted(game::BaseReviveWindow::OnRestart, [&] { ++restarts; });
    auto info = std::make_shared<game::ReviveWindowInfo>();
    info->percent = 0.457f;
    auto window = Open<game::BaseReviveWindow>(game::WindowType::ReviveScreen, info);
    ASSERT_TRUE(window);
    // 0.457 has to appear as 45 and something, so rounding up to 46 would fail.
    EXPECT_NE(window->percentText->text.find("45"), std::string::npos);
    Run(0.8f);
    Click(*window->restartButton);
    EXPECT_EQ(restarts, 0);
    Run(1.2f);
    Click(*window->restartButton);
    EXPECT_EQ(restarts, 1);
    Run(6.0f);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(window);
}

TEST_F(MainSceneTest, CommittedRateUsOpensTheStorePageForFiveStars) {
    // Takes the place of the real opener, so the address ends up in a list that can be compared.
    engine::RecordingUrlOpener opener;
    engine::UrlOpener::SetCurrent(&opener);
    bool closed = false;
    manager->Hide(game::WindowType::MenuScreen);
    manager->Hide(game::WindowType::GameScreen);
    Run(1.0f);
    // closed takes the value passed to the callback, so it turns true only if the callback runs
    // and is given true.
    manager->ShowRateUs([&](bool shown) { closed = shown; });
    engine::Handle<game::RateUsWindow> window;
    for (const auto& w : manager->ActiveWindows()) {
        // As gives a null handle for windows of other types, so the search goes on until the first
        // match and then keeps it.
        if (!window) {
            window = w.As<game::RateUsWindow>();
        }
    }
    ASSERT_TRUE(window);
    Run(1.5f);
    ASSERT_EQ(window->starsButton.size(), 5u);
    // The buttons are counted from 0, so index 4 is the fifth star and sets a rate of 5.
    Click(*window->starsButton[4]);
    EXPECT_EQ(window->CurrentRate(), 5);
    Run(1.0f);
    Click(*window->rateButton);
    Run(1.0f);
    EXPECT_TRUE(closed);
    // Comparing the whole list also checks that the page was opened exactly once.
    EXPECT_EQ(opener.Opened(),
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.piecewise.puzzle"});
    engine::UrlOpener::SetCurrent(nullptr);
}

}  // namespace
