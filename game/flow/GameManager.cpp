#include "game/flow/GameManager.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycast.h"
#include "game/board/Level.h"
#include "game/common/CustomDebug.h"
#include "game/flow/services/TavKitApp.h"
#include "game/flow/services/TavKitController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/menu/BaseGameWindow.h"
#include "game/ui/menu/BaseMenuWindow.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseReviveWindow.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowInfos.h"
#include "game/ui/windows/WindowManager.h"

namespace game {

namespace {
constexpr int TEST_BONUS_COINS = 100;
// From the third completed level on, level ends may carry an interstitial.
constexpr int LEVELS_WITHOUT_ADS = 2;
}  // namespace

void GameManager::Awake() {
    levelCreated =
        engine::Subscription<>(LevelManager::OnLevelCreated, [this] { OnLevelCreated(); });
    levelEnded = engine::Subscription<bool, ChunkType, int, bool, float>(
        LevelManager::OnLevelEnded, [this](bool isCompleted, ChunkType chunkType, int coinsCount,
                                           bool canRevive, float percent) {
            OnLevelEnded(isCompleted, chunkType, coinsCount, canRevive, percent);
        });
    levelStarted =
        engine::Subscription<>(LevelManager::OnLevelStarted, [this] { OnLevelStarted(); });
    reviveReborn =
        engine::Subscription<>(BaseReviveWindow::OnReborn, [this] { ReviveWindowOnReborn(); });
    reviveRestart =
        engine::Subscription<>(BaseReviveWindow::OnRestart, [this] { ReviveWindowOnRestart(); });
    claimClicked = engine::Subscription<WindowType, int>(
        BaseEndLevelWindow::OnClaimClicked, [this](WindowType windowType, int coinsCount) {
            EndLevelWindowOnClaimClicked(windowType, coinsCount);
        });
    gameRestart =
        engine::Subscription<>(BaseGameWindow::OnRestart, [this] { GameWindowOnRestart(); });
    // Not a handler of the Parts': a pressed part is the player's first touch on the board,
    // unless the pointer pressed a button of another window over it (the debug window's).
    partPressed = engine::Subscription<>(Level::OnPartPressed, [this] {
        if (!engine::Input::GetMouseButtonDown(0) || IsTapOutsideMenuButtons()) {
            BoardTouched();
        }
    });
}

void GameManager::OnDestroy() {
    levelCreated.Reset();
    levelEnded.Reset();
    levelStarted.Reset();
    reviveReborn.Reset();
    reviveRestart.Reset();
    claimClicked.Reset();
    gameRestart.Reset();
    partPressed.Reset();
    engine::Tweens::Kill(this);
}

void GameManager::CloseTestBonusWindow() {
    if (std::exchange(isTestBonusOpen, false)) {
        WindowManager::Instance().Hide(WindowType::BonusScreen);
    }
}

void GameManager::OnLevelCreated() {
    CloseTestBonusWindow();
    WindowManager& windows = WindowManager::Instance();
    windows.ShowProgressBar();
    windows.HideCoinBar(false);
    menuState = MenuState::Pending;
    windows.Hide(lastScreenType, [self = engine::HandleOf(this)] {
        if (!self) {
            WindowManager::Instance().ShowWindow(WindowType::MenuScreen);
            return;
        }
        // A touch while the last end window was still hiding: straight to the game window.
        if (self->menuState == MenuState::Closed) {
            WindowManager::Instance().ShowWindow(WindowType::GameScreen);
            return;
        }
        self->menuState = MenuState::Open;
        WindowManager::Instance().ShowWindow(WindowType::MenuScreen);
    });
}

void GameManager::OnLevelStarted() {
    // The level starts inside its own initialisation, before the player has seen it: the
    // menu stays until the player's first touch (BoardTouched).
}

void GameManager::BoardTouched() {
    if (menuState != MenuState::Pending && menuState != MenuState::Open) {
        return;
    }
    const bool wasOpen = menuState == MenuState::Open;
    menuState = MenuState::Closed;
    OnFirstTouch.Raise();
    if (wasOpen) {
        WindowManager::Instance().Hide(WindowType::MenuScreen, [] {
            WindowManager::Instance().ShowWindow(WindowType::GameScreen);
        });
    }
}

void GameManager::ShowTestBonusWindow() {
    // Only over a level in play: an end window (or another test window) is left alone.
    const auto levels = engine::Engine::Current().FindObjectOfType<LevelManager>();
    if (isTestBonusOpen || (levels && levels->IsLevelEnded())) {
        return;
    }
    WindowManager& windows = WindowManager::Instance();
    for (const auto& window : windows.ActiveWindows()) {
        if (window && window->WindowType() != WindowType::GameScreen &&
            window->WindowType() != WindowType::MenuScreen) {
            return;
        }
    }
    auto info = std::make_shared<EndLevelInfo>();
    info->coinsCount = TEST_BONUS_COINS;
    isTestBonusOpen = true;
    // The coins fly to a bar that is there.
    windows.ShowCoinBar();
    windows.ShowWindow(WindowType::BonusScreen, info);
}

bool GameManager::IsTapOutsideMenuButtons() {
    const engine::Vector3 at = engine::Input::MousePosition();
    const engine::Handle<engine::Graphic> hit = engine::UiRaycastTop({at.x, at.y});
    // The sky behind the scene takes presses for its drag controller; a press there is on the
    // board's screen, not on a window.
    const engine::Canvas* canvas = hit ? hit->GetCanvas() : nullptr;
    if (!hit || (canvas && canvas->drawBehindScene)) {
        return true;
    }
    // On the menu but not on one of its buttons (or anything inside one, its icon); a press
    // on another window (the debug window) is that window's.
    bool inButton = false;
    for (engine::SceneObject* object = &hit->Owner(); object; object = object->Parent().Get()) {
        if (object->GetComponent<engine::Button>()) {
            inButton = true;
        }
        if (object->GetComponent<BaseMenuWindow>()) {
            return !inButton;
        }
    }
    return false;
}

void GameManager::OnLevelEnded(bool isCompleted, ChunkType chunkType, int coinsCount,
                               bool canRevive, float percent) {
    CloseTestBonusWindow();
    WindowManager& windows = WindowManager::Instance();
    windows.ShowCoinBar();
    windows.HideProgressBar(false);

    auto endLevelInfo = std::make_shared<EndLevelInfo>();
    endLevelInfo->coinsCount = coinsCount;
    std::shared_ptr<BaseWindowInfo> windowInfo = endLevelInfo;
    if (isCompleted) {
        lastScreenType =
            chunkType == ChunkType::Bonus ? WindowType::BonusScreen : WindowType::WinScreen;
    } else if (canRevive) {
        lastScreenType = WindowType::ReviveScreen;
        auto reviveInfo = std::make_shared<ReviveWindowInfo>();
        reviveInfo->percent = percent;
        windowInfo = reviveInfo;
    } else {
        lastScreenType = WindowType::LoseScreen;
    }

    const WindowType screen = lastScreenType;
    auto continuation = [windowInfo, screen, isCompleted](bool needShowAds) {
        WindowManager::Instance().Hide(WindowType::GameScreen, [windowInfo, screen, isCompleted,
                                                                needShowAds] {
            if (needShowAds) {
                const std::string place = isCompleted ? TavKitApp::AD_INTERSTITIAL_LEVEL_COMPLETED
                                                      : TavKitApp::AD_INTERSTITIAL_LEVEL_FAILED;
                windowInfo->onShowed.Add([place] {
                    if (TavKitController::ShowInterstitial(place)) {
                        engine::StoredSettings::Current().SetInt(
                            LAST_INTERSTITIAL_LEVEL,
                            ProgressManager::Instance().LastCompletedLevel());
                    }
                });
            }
            WindowManager::Instance().ShowWindow(screen, windowInfo);
        });
    };
    if (ProgressManager::Instance().LastCompletedLevel() > LEVELS_WITHOUT_ADS) {
        const bool adDue = IsInterstitialDue();
        // The prompt comes first: the game window (its restart button) leaves at once rather
        // than stand under the prompt's dimming, and the end window follows the prompt.
        if (!engine::StoredSettings::Current().HasKey(WindowManager::IS_RATE_US_SHOWED)) {
            windows.Hide(WindowType::GameScreen);
        }
        windows.ShowRateUs([continuation, adDue](bool shown) { continuation(!shown && adDue); });
    } else {
        continuation(false);
    }
}

void GameManager::RestoreFlow(const Flow& flow) {
    lastScreenType = flow.lastScreenType;
    menuState = flow.menuState >= 0 && flow.menuState <= static_cast<int>(MenuState::Closed)
                    ? static_cast<MenuState>(flow.menuState)
                    : MenuState::None;
}

void GameManager::Visit(engine::FieldVisitor& v) {
    v.Field("firstLevelWithAds", firstLevelWithAds);
    v.Field("levelsBetweenAds", levelsBetweenAds);
}

bool GameManager::IsInterstitialDue() const {
    // A failed level counts as the one being played.
    const int level = ProgressManager::Instance().LastCompletedLevel();
    if (level < firstLevelWithAds) {
        return false;
    }
    const int last = engine::StoredSettings::Current().GetInt(LAST_INTERSTITIAL_LEVEL, 0);
    return last <= 0 || last > level || level - last >= levelsBetweenAds;
}

void GameManager::EndLevelWindowOnClaimClicked(WindowType windowType, int) {
    // The test window's claim only credits its coins: the level goes on.
    if (isTestBonusOpen && windowType == WindowType::BonusScreen) {
        CloseTestBonusWindow();
        WindowManager::Instance().HideCoinBar(false);
        return;
    }
    LevelManager::Instance().DestroyAndCreateLevel();
}

void GameManager::GameWindowOnRestart() {
    // Once the board is solved the level is won: a restart in the win delay would replace it
    // before its end is announced, leaving no end window and the bars of the old level.
    if (LevelManager::Instance().IsLevelEnded()) {
        return;
    }
    LevelManager::Instance().DestroyAndCreateLevel();
}

void GameManager::ReviveWindowOnRestart() {
    LevelManager::Instance().DestroyAndCreateLevel();
}

// Keeps the current level instead of rebuilding it, and leaves lastScreenType as it was.
void GameManager::ReviveWindowOnReborn() {
    LevelManager::Instance().ContinueLevel();
}

void GameManager::Update() {
    if ((menuState == MenuState::Pending || menuState == MenuState::Open) &&
        engine::Input::GetMouseButtonDown(0) && IsTapOutsideMenuButtons()) {
        BoardTouched();
    }
    // A test hook of development builds (every desktop has a keyboard): a bonus window
    // over the level being played, whose claim credits its coins and closes it.
    if (!CustomDebug::IsReleaseBuild && engine::Input::GetKeyDown(engine::KeyCode::W)) {
        ShowTestBonusWindow();
    }
}

}  // namespace game
