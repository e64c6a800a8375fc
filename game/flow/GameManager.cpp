#include "game/flow/GameManager.h"

#include <memory>
#include <utility>

#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/flow/services/TavKitApp.h"
#include "game/flow/services/TavKitController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/menu/BaseGameWindow.h"
#include "game/ui/windows/BaseEndLevelWindow.h"
#include "game/ui/windows/BaseReviveWindow.h"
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
}

void GameManager::OnDestroy() {
    levelCreated.Reset();
    levelEnded.Reset();
    levelStarted.Reset();
    reviveReborn.Reset();
    reviveRestart.Reset();
    claimClicked.Reset();
    gameRestart.Reset();
    engine::Tweens::Kill(this);
}

void GameManager::OnLevelCreated() {
    WindowManager& windows = WindowManager::Instance();
    windows.ShowProgressBar();
    windows.HideCoinBar(false);
    // The level starts as soon as it is made, often while the last end window is still
    // hiding: the start waits for the menu, or the menu would open over the game window and
    // stay there for the whole level.
    isMenuPending = true;
    windows.Hide(lastScreenType, [self = engine::HandleOf(this)] {
        WindowManager::Instance().ShowWindow(WindowType::MenuScreen);
        if (self) {
            self->isMenuPending = false;
            if (std::exchange(self->isStartPending, false)) {
                self->OnLevelStarted();
            }
        }
    });
}

void GameManager::OnLevelStarted() {
    if (isMenuPending) {
        isStartPending = true;
        return;
    }
    WindowManager::Instance().Hide(WindowType::MenuScreen, [] {
        WindowManager::Instance().ShowWindow(WindowType::GameScreen);
    });
}

void GameManager::OnLevelEnded(bool isCompleted, ChunkType chunkType, int coinsCount,
                               bool canRevive, float percent) {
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
                windowInfo->onShowed.Add([place] { TavKitController::ShowInterstitial(place); });
            }
            WindowManager::Instance().ShowWindow(screen, windowInfo);
        });
    };
    if (ProgressManager::Instance().LastCompletedLevel() > LEVELS_WITHOUT_ADS) {
        windows.ShowRateUs([continuation](bool shown) { continuation(!shown); });
    } else {
        continuation(false);
    }
}

void GameManager::EndLevelWindowOnClaimClicked(WindowType, int) {
    LevelManager::Instance().DestroyAndCreateLevel();
}

void GameManager::GameWindowOnRestart() {
    LevelManager::Instance().DestroyAndCreateLevel();
}

void GameManager::ReviveWindowOnRestart() {
    LevelManager::Instance().DestroyAndCreateLevel();
}

void GameManager::ReviveWindowOnReborn() {
    LevelManager::Instance().ContinueLevel();
}

void GameManager::Update() {
    // A test hook: devices without a keyboard never trigger it.
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) {
        auto info = std::make_shared<EndLevelInfo>();
        info->coinsCount = TEST_BONUS_COINS;
        WindowManager::Instance().ShowWindow(WindowType::BonusScreen, info);
    }
}

}  // namespace game
