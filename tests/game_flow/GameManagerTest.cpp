#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/board/DragController.h"
#include "game/board/Level.h"
#include "game/common/CustomDebug.h"
#include "game/flow/GameManager.h"
#include "game/flow/services/TavKitController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/presentation/animation/LocalMoveAnimation.h"
#include "game/ui/menu/BaseMenuWindow.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace game::test {
namespace {

constexpr float STEP = 1.0f / 60.0f;

// It adds nothing to the base window and only gives the prefabs a concrete component to carry.
class PlainWindow : public BaseWindow {
    PW_COMPONENT(PlainWindow)
};

// A window of the type that shows and hides in 0.2 seconds.
std::shared_ptr<engine::Prefab> WindowPrefab(WindowType type) {
    auto root = std::make_unique<engine::SceneObject>(std::string(WindowTypeName(type)));
    root->AddComponent<engine::RectTransform>();
    auto move = root->AddComponent<LocalMoveAnimation>();
    move->offset = {0, 500};
    move->showUiAnimationInfo.duration = 0.2f;
    move->hideUiAnimationInfo.duration = 0.2f;
    auto window = root->AddComponent<PlainWindow>();
    window->windowType = type;
    // The window shows and hides through the animations in this list, which is where its 0.2
    // seconds come from.
    window->animations.push_back(move);
    return std::make_shared<engine::Prefab>(std::move(root));
}

class GameManagerTest : public ::testing::Test {
  protected:
    GameManagerTest() : store(engine::StoredSettings::OpenInMemory()) {
        engine::StoredSettings::SetCurrent(store.get());
        engine::AddStandardSystems(engine);
        auto canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto object = engine::SceneObject::Create("Managers");
        // The managers stay inactive until the prefabs and the parent transform are set, so they
        // do not wake up half configured.
        object->SetActive(false);
        windows = object->AddComponent<WindowManager>();
        for (WindowType type : {WindowType::MenuScreen, WindowType::GameScreen,
                                WindowType::WinScreen, WindowType::LoseScreen, WindowType::RateUs,
                                WindowType::BonusScreen, WindowType::ReviveScreen}) {
            windows->windowsPrefabs.push_back(WindowPrefab(type));
        }
        windows->windowTransform = canvas;
        flow = object->AddComponent<GameManager>();
        object->SetActive(true);
        ads = engine::Subscription<std::string, std::string>(
            TavKitController::OnAdvertisementRequested,
            [this](const std::string& kind, const std::string& place) {
                // Whether an end window is open is noted inside the callback, because by the time
                // a test looks at the list the windows may have changed.
                requests.push_back(
                    {kind, place, Open(WindowType::WinScreen) || Open(WindowType::ReviveScreen)});
            });
    }
    // Only the global pointer is cleared here. The store is declared before the engine and
    // therefore outlives it, so objects torn down with the engine never outlast the store.
    ~GameManagerTest() override { engine::StoredSettings::SetCurrent(nullptr); }

    void Run(float seconds) {
        // Whole frames are run, so the time can go past the requested seconds by up to about one
        // frame.
        for (float t = 0; t < seconds; t += STEP) {
            engine.Step(STEP);
        }
    }
    engine::Handle<BaseWindow> Find(WindowType type) const {
        for (const auto& window : windows->ActiveWindows()) {
            // Empty handles are skipped, and the first window of the type is returned.
            if (window && window->WindowType() == type) {
                return window;
            }
        }
        return nullptr;
    }
    bool Open(WindowType type) const { return static_cast<bool>(Find(type)); }
    std::vector<WindowType> OpenTypes() const {
        std::vector<WindowType> types;
        for (const auto& window : windows->ActiveWindows()) {
            types.push_back(window->WindowType());
        }
        return types;
    }

    // The player's press somewhere on the screen, away from any button.
    void Touch() {
        engine::InputSystem::Inject().PointerDown({10.0f, 10.0f});
        Run(0.05f);
        engine::InputSystem::Inject().PointerUp();
        Run(0.05f);
    }
    // A level that was created and started, as the level manager reports it, and the
    // player's first touch on it.
    void StartLevel() {
        LevelManager::OnLevelCreated.Raise();
        Run(0.5f);
        LevelManager::OnLevelStarted.Raise();
        Run(0.5f);
        Touch();
        Run(0.5f);
    }
    // The level manager has stored the progress before it raises the end.
    void WinLevel(int number, ChunkType type = ChunkType::Game) {
        ProgressManager::Instance().SetLastCompletedLevel(number);
        LevelManager::OnLevelEnded.Raise(true, type, 0, false, 1.0f);
    }

    struct Request {
        std::string kind, place;
        bool endWindowOpen;
    };

    std::unique_ptr<engine::StoredSettings> store;
    engine::Engine engine;
    engine::Handle<WindowManager> windows;
    engine::Handle<GameManager> flow;
    std::vector<Request> requests;
    engine::Subscription<std::string, std::string> ads;
};

// The level starts inside its own creation; the menu waits for the player's first touch.
TEST_F(GameManagerTest, TheFirstLevelOpensTheMenuAtOnceAndTheFirstTouchClosesIt) {
    int touches = 0;
    engine::Subscription<> touched(GameManager::OnFirstTouch, [&] { ++touches; });
    LevelManager::OnLevelCreated.Raise();
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::MenuScreen});
    LevelManager::OnLevelStarted.Raise();
    Run(5.0f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::MenuScreen});
    EXPECT_EQ(touches, 0);
    Touch();
    Run(0.5f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::GameScreen});
    EXPECT_EQ(touches, 1);
    Touch();
    Run(0.5f);
    EXPECT_EQ(touches, 1) << "only the first touch of a level counts";
}

// A part pressed (by the pointer, a key or a pad) is a touch on the board wherever the UI is.
TEST_F(GameManagerTest, APressedPartClosesTheMenu) {
    LevelManager::OnLevelCreated.Raise();
    LevelManager::OnLevelStarted.Raise();
    Run(0.5f);
    Level::OnPartPressed.Raise();
    Run(0.5f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::GameScreen});
}

// A press on one of the menu's buttons (its settings) is the menu's: it stays open.
TEST_F(GameManagerTest, APressOnAMenuButtonKeepsTheMenu) {
    auto menu = std::make_unique<engine::SceneObject>("MenuScreen");
    auto rect = menu->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    menu->AddComponent<BaseMenuWindow>()->windowType = WindowType::MenuScreen;
    auto button = std::make_unique<engine::SceneObject>("Settings");
    auto buttonRect = button->AddComponent<engine::RectTransform>();
    buttonRect->SetSizeDelta({200, 200});
    buttonRect->SetAnchoredPosition({0, 0});
    button->AddComponent<engine::UiImage>();
    button->AddComponent<engine::Button>();
    menu->AdoptDetachedChild(std::move(button));
    windows->windowsPrefabs.insert(windows->windowsPrefabs.begin(),
                                   std::make_shared<engine::Prefab>(std::move(menu)));

    LevelManager::OnLevelCreated.Raise();
    LevelManager::OnLevelStarted.Raise();
    Run(0.5f);
    auto shown = Find(WindowType::MenuScreen);
    ASSERT_TRUE(shown);
    auto settings = shown->Owner().Find("Settings")->GetComponent<engine::RectTransform>();
    settings->UpdateLayoutChain();
    const engine::Vector2 at = settings->ScreenRect().Center();
    engine::InputSystem::Inject().PointerDown(at);
    Run(0.05f);
    engine::InputSystem::Inject().PointerUp();
    Run(0.5f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::MenuScreen});
    Touch();
    Run(0.5f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::GameScreen});
}

// The sky behind the scene carries the drag controller, so it takes presses: a press on it is
// still the player's first touch on the board, and drags on it reach the controller.
TEST_F(GameManagerTest, TheSkysDragControllerLeavesTheFirstTouchToTheBoard) {
    auto sky = engine::SceneObject::Create("Background");
    sky->AddComponent<engine::Canvas>()->drawBehindScene = true;
    auto image = engine::SceneObject::Create("BackgroundImage", sky);
    auto rect = image->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    image->AddComponent<engine::UiImage>()->raycastTarget = true;
    auto drag = image->AddComponent<DragController>();
    drag->SetNewSensor({1, 1});
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    std::vector<engine::Vector2> steps;
    engine::Subscription<engine::Vector2> stepped(
        DragController::OnProcessDrag, [&](engine::Vector2 step) { steps.push_back(step); });

    LevelManager::OnLevelCreated.Raise();
    LevelManager::OnLevelStarted.Raise();
    Run(0.5f);
    Touch();
    Run(0.5f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::GameScreen});

    // Input is held while the windows move; now a drag on the sky.
    engine::InputSystem::Inject().PointerDown({100.0f, 100.0f});
    Run(0.05f);
    engine::InputSystem::Inject().PointerMove({300.0f, 100.0f});
    Run(0.05f);
    engine::InputSystem::Inject().PointerUp();
    Run(0.05f);
    ASSERT_FALSE(steps.empty()) << "the drag reached the sky's controller";
    EXPECT_GT(steps.back().x, 0.0f);
    EXPECT_FLOAT_EQ(steps.back().y, 0.0f);
}

TEST_F(GameManagerTest, LevelsOneAndTwoGetNeitherPromptNorInterstitial) {
    for (int level = 1; level <= 2; ++level) {
        // In the second round this also closes the win window left over from the first.
        StartLevel();
        WinLevel(level);
        Run(1.0f);
        EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::WinScreen}) << level;
    }
    EXPECT_TRUE(requests.empty());
    // The prompt's flag must not even be written, or the prompt due at level three would be lost.
    EXPECT_FALSE(store->HasKey(WindowManager::IS_RATE_US_SHOWED));
}

TEST_F(GameManagerTest, LevelThreeOpensRateUsAndNoInterstitialLevelFourAnInterstitial) {
    StartLevel();
    WinLevel(3);
    Run(0.5f);
    EXPECT_TRUE(Open(WindowType::RateUs));
    EXPECT_FALSE(Open(WindowType::GameScreen))
        << "the game window (its restart button) does not stand under the prompt";
    EXPECT_FALSE(Open(WindowType::WinScreen));
    Find(WindowType::RateUs)->Hide();
    Run(1.0f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::WinScreen});
    EXPECT_TRUE(requests.empty());

    StartLevel();
    EXPECT_FALSE(Open(WindowType::WinScreen)) << "the next level's creation closed it";
    WinLevel(4);
    Run(0.25f);  // game window hidden, win window showing
    EXPECT_TRUE(requests.empty()) << "only once the window has been shown";
    Run(0.5f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, "interstitial");
    EXPECT_EQ(requests[0].place, "ad_interstitial_level_completed");
    EXPECT_TRUE(requests[0].endWindowOpen);
    EXPECT_FALSE(Open(WindowType::RateUs)) << "the prompt is shown once in the game's life";
}

// The shipped pacing: nothing before level 6, then an end at least 3 levels after the one
// that last showed an advertisement (a request the kit turned down does not count).
TEST_F(GameManagerTest, InterstitialsWaitForTheirFirstLevelAndKeepTheirLevelsApart) {
    store->SetInt(WindowManager::IS_RATE_US_SHOWED, 1);
    flow->firstLevelWithAds = 6;
    flow->levelsBetweenAds = 3;
    std::vector<int> askedAfter;
    for (int level = 4; level <= 12; ++level) {
        if (level == 8) {
            // The kit showed the one asked for after level 6.
            store->SetInt(GameManager::LAST_INTERSTITIAL_LEVEL, 6);
        }
        const size_t before = requests.size();
        StartLevel();
        WinLevel(level);
        Run(1.0f);
        if (requests.size() > before) {
            askedAfter.push_back(level);
        }
    }
    EXPECT_EQ(askedAfter, (std::vector<int>{6, 7, 9, 10, 11, 12}))
        << "7 asks again: nothing was shown after 6 then; from 8 on the one of 6 counts";
}

TEST_F(GameManagerTest, ABonusEndOpensTheBonusWindowClosedAtTheNextLevel) {
    StartLevel();
    // The number is the same as in an ordinary first win, so only the chunk type can lead to the
    // bonus window.
    WinLevel(1, ChunkType::Bonus);
    Run(1.0f);
    EXPECT_EQ(flow->LastScreenType(), WindowType::BonusScreen);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::BonusScreen});
    // The level is created but not started, so the menu stays open.
    LevelManager::OnLevelCreated.Raise();
    Run(0.5f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::MenuScreen});
}

TEST_F(GameManagerTest, AFailedLevelWithReviveOpensReviveWithThePercent) {
    // Marking the prompt as already shown keeps it out of this test, and a progress of 5 is past
    // the early levels without interstitials.
    store->SetInt(WindowManager::IS_RATE_US_SHOWED, 1);
    ProgressManager::Instance().SetLastCompletedLevel(5);
    StartLevel();
    // The arguments say that the level was lost with 7 coins, that a revive is possible and that
    // 0.6 of it was done.
    LevelManager::OnLevelEnded.Raise(false, ChunkType::Game, 7, true, 0.6f);
    Run(1.0f);
    auto revive = Find(WindowType::ReviveScreen);
    ASSERT_TRUE(revive);
    // The cast succeeds only if the window was given the revive kind of information, which carries
    // the percent.
    auto info = std::dynamic_pointer_cast<ReviveWindowInfo>(revive->CurrentWindowInfo());
    ASSERT_NE(info, nullptr) << "no coin count is passed on";
    EXPECT_FLOAT_EQ(info->percent, 0.6f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].place, "ad_interstitial_level_failed");

    // The same failure without a revive chooses the lose screen. The type is set within the event,
    // so no frame is needed before the check.
    LevelManager::OnLevelEnded.Raise(false, ChunkType::Game, 7, false, 0.6f);
    EXPECT_EQ(flow->LastScreenType(), WindowType::LoseScreen);
}

// The level starts in the frame it is made, while the last end window is still hiding: the
// menu opens once it has gone, and stays.
TEST_F(GameManagerTest, AStartDuringTheEndWindowsHideWaitsForTheMenu) {
    StartLevel();
    WinLevel(1);
    Run(1.0f);
    LevelManager::OnLevelCreated.Raise();
    LevelManager::OnLevelStarted.Raise();
    EXPECT_FALSE(Open(WindowType::GameScreen));
    Run(0.75f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::MenuScreen});
}

// A touch while the last end window still hides goes straight to the game window.
TEST_F(GameManagerTest, ATouchBeforeTheMenuOpensGoesStraightToTheGame) {
    StartLevel();
    WinLevel(1);
    Run(1.0f);
    LevelManager::OnLevelCreated.Raise();
    LevelManager::OnLevelStarted.Raise();
    Level::OnPartPressed.Raise();
    Run(0.75f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::GameScreen});
}

// The W test hook is there in development builds only; there its window closes on claim and
// leaves the level as it was.
TEST_F(GameManagerTest, KeyWOpensABonusWindowInDevelopmentBuildsOnlyAndItsClaimClosesIt) {
    StartLevel();
    engine::InputSystem::Inject().KeyDown(engine::KeyCode::W);
    Run(0.1f);
    engine::InputSystem::Inject().KeyUp(engine::KeyCode::W);
    auto bonus = Find(WindowType::BonusScreen);
    if (CustomDebug::IsReleaseBuild) {
        EXPECT_FALSE(bonus) << "a player's W key opens nothing";
        return;
    }
    ASSERT_TRUE(bonus);
    auto info = std::dynamic_pointer_cast<EndLevelInfo>(bonus->CurrentWindowInfo());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->coinsCount, 100);
    EXPECT_TRUE(Open(WindowType::GameScreen));
    EXPECT_EQ(flow->LastScreenType(), WindowType::MenuScreen);

    // A second W while it is open opens no second window.
    engine::InputSystem::Inject().KeyDown(engine::KeyCode::W);
    Run(0.1f);
    engine::InputSystem::Inject().KeyUp(engine::KeyCode::W);
    EXPECT_EQ(OpenTypes().size(), 2u);

    BaseEndLevelWindow::OnClaimClicked.Raise(WindowType::BonusScreen, 100);
    Run(0.5f);
    EXPECT_EQ(OpenTypes(), std::vector<WindowType>{WindowType::GameScreen})
        << "the claim closes the test window and keeps the level";
}

}  // namespace
}  // namespace game::test
