#pragma once

#include "engine/core/Event.h"
#include "game/board/ChunkTypes.h"
#include "game/common/Singleton.h"
#include "game/ui/windows/WindowType.h"

namespace game {

// Turns level events into screens: the menu when a level is made, the game window when it
// starts, the end window (with the rate prompt once and an interstitial when due) when it
// ends; and the end windows' buttons into the next level or a revived one.
class GameManager : public Singleton<GameManager> {
    PW_COMPONENT(GameManager)
  public:
    // The end window chosen at the last level end; closed when the next level is made.
    WindowType LastScreenType() const { return lastScreenType; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnLevelCreated();
    void OnLevelEnded(bool isCompleted, ChunkType chunkType, int coinsCount, bool canRevive,
                      float percent);
    void OnLevelStarted();
    void ReviveWindowOnReborn();
    void ReviveWindowOnRestart();
    void EndLevelWindowOnClaimClicked(WindowType windowType, int coinsCount);
    void GameWindowOnRestart();

    WindowType lastScreenType = WindowType::MenuScreen;
    // Between a level's creation and the menu's opening; a start meanwhile waits for it.
    bool isMenuPending = false;
    bool isStartPending = false;

    engine::Subscription<> levelCreated;
    engine::Subscription<bool, ChunkType, int, bool, float> levelEnded;
    engine::Subscription<> levelStarted;
    engine::Subscription<> reviveReborn;
    engine::Subscription<> reviveRestart;
    engine::Subscription<WindowType, int> claimClicked;
    engine::Subscription<> gameRestart;
};

}  // namespace game
