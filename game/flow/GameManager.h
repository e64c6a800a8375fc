#pragma once

#include <string_view>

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
    // The player's first touch on the board (a press outside the menu's buttons, or a key
    // or pad move): it closes the menu and opens the game window. Raised once a level.
    static inline engine::Event<> OnFirstTouch;

    // The end window chosen at the last level end; closed when the next level is made.
    WindowType LastScreenType() const { return lastScreenType; }
    static constexpr std::string_view LAST_INTERSTITIAL_LEVEL = "last_interstitial_level";

    // Level pacing of the interstitials at level ends (the kit's rules pace them in time):
    // none before the level number firstLevelWithAds, and at least levelsBetweenAds levels
    // from the level after which the last one was shown. The defaults ask from the third
    // completed level on at every end.
    int firstLevelWithAds = 3;
    int levelsBetweenAds = 1;

    void Visit(engine::FieldVisitor& v) override;

    // The flow as it stands, and put back: a replay from a level's start boots into the level
    // with the end window of the level before it still to leave and the menu still to come.
    struct Flow {
        WindowType lastScreenType = WindowType::MenuScreen;
        int menuState = 0;
    };
    Flow SaveFlow() const { return {lastScreenType, static_cast<int>(menuState)}; }
    void RestoreFlow(const Flow& flow);

    // The menu stays open until the player's first touch; key and pad play report theirs
    // here (pointer presses are seen by the manager itself).
    void BoardTouched();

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

    // Whether the end of the level just completed (or failed) may ask for an interstitial.
    bool IsInterstitialDue() const;
    // The W key of development builds.
    void ShowTestBonusWindow();
    void CloseTestBonusWindow();
    // Whether a pointer press now is on nothing of the UI, or on the menu outside its
    // buttons.
    static bool IsTapOutsideMenuButtons();

    WindowType lastScreenType = WindowType::MenuScreen;
    // The menu of the current level: asked for (the last end window still hiding), open,
    // or closed by the first touch (or never opened because the touch came first).
    enum class MenuState { None, Pending, Open, Closed };
    MenuState menuState = MenuState::None;
    bool isTestBonusOpen = false;

    engine::Subscription<> levelCreated;
    engine::Subscription<bool, ChunkType, int, bool, float> levelEnded;
    engine::Subscription<> levelStarted;
    engine::Subscription<> reviveReborn;
    engine::Subscription<> reviveRestart;
    engine::Subscription<WindowType, int> claimClicked;
    engine::Subscription<> gameRestart;
    engine::Subscription<> partPressed;
};

}  // namespace game
