#pragma once

#include <vector>

#include "engine/core/CachedFind.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/board/Level.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

class GameManager;
class LevelManager;
class WindowManager;

// The game on a desktop keyboard or a game controller, read from the engine's input like the
// pointer:
//   - board: the arrows (D-pad) choose a part; with Shift, Ctrl or Space held (A on a pad) an
//     arrow shifts that part one slot along its row or column; the choice follows the part;
//   - a window in front: Enter or Space (A) presses its focused button, the window's default
//     one at first; Tab (Shift+Tab) and the arrows move the focus;
//   - Escape (B, Back) opens the "quit?" window, and a second one quits;
//   - an advertisement that can be closed is closed by Enter, Space, Escape (A, B).
// The first key on the board is the player's first touch (the menu closes).
class DesktopControls : public engine::Component {
    PW_COMPONENT(DesktopControls)
  public:
    bool HasBoardFocus() const { return hasBoardFocus; }
    int FocusColumn() const { return focusColumn; }
    int FocusRow() const { return focusRow; }
    // The focused button of the window in front; empty when none is in front.
    engine::Handle<engine::Button> FocusedButton() const { return focusedButton; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    struct Direction {
        int x = 0;
        int y = 0;
        bool Any() const { return x != 0 || y != 0; }
    };
    static Direction ReadDirection();
    // The window in front that asks the player something (not the menu or the game window).
    engine::Handle<BaseWindow> FrontWindow();
    static std::vector<engine::Handle<engine::Button>> Buttons(BaseWindow& window);

    bool HandleAdvertisement(bool press, bool back);
    void HandleWindow(BaseWindow& window, Direction direction, bool press);
    void HandleBoard(Direction direction, bool grab);
    void FocusButton(engine::Handle<engine::Button> button);
    void ClearButtonFocus();

    // Asked every frame: the managers' own instances, or searched for only when the scene
    // tree changes.
    engine::CachedFind<WindowManager> windowManager;
    engine::CachedFind<LevelManager> levelManager;
    engine::CachedFind<GameManager> gameManager;

    engine::Handle<BaseWindow> focusedWindow;
    engine::Handle<engine::Button> focusedButton;
    engine::Handle<engine::SceneObject> focusMark;

    engine::Handle<Level> focusLevel;
    bool hasBoardFocus = false;
    int focusColumn = 0;
    int focusRow = 0;
};

}  // namespace game
