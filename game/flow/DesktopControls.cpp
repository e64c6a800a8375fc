/*
 * Turns keyboard and controller input into window focus, button presses and board moves. Update
 * samples the keys once and offers them in a fixed order: the advertisement, the back keys, the
 * window in front, then the board; the first that applies ends the frame. Two focuses live between
 * frames: a button with its glow mark, tied to one window, and a column and row, tied to one
 * level. Each is dropped or chosen anew when its window or level changes.
 */
#include "game/flow/DesktopControls.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/board/TouchManager.h"
#include "game/flow/GameManager.h"
#include "game/kit/ads/HouseAdOverlay.h"
#include "game/levels/LevelManager.h"
#include "game/ui/windows/QuitWindow.h"
#include "game/ui/windows/WindowManager.h"

namespace game {

namespace {

using engine::Input;
using engine::KeyCode;

bool AnyDown(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](KeyCode key) { return Input::GetKeyDown(key); });
}

bool AnyHeld(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode key) { return Input::GetKey(key); });
}

// The manager the game already uses (no search), or else the one the scenes hold.
template <class T>
engine::Handle<T> Existing(engine::CachedFind<T>& find) {
    // HasInstance is asked first because Instance would create a missing manager.
    return T::HasInstance() ? engine::HandleOf(T::Instance()) : find.Get();
}

// An empty handle counts as not usable, so a window without a default button can be passed
// straight in.
bool Usable(const engine::Handle<engine::Button>& button) {
    return button && button->Owner().ActiveInHierarchy() && button->IsInteractable();
}

// The focus look of a button: a warm glow of its own face over it.
constexpr engine::Color FOCUS_GLOW{1.0f, 0.82f, 0.25f, 0.5f};
constexpr float FOCUS_MARGIN = 14.0f;

}  // namespace

DesktopControls::Direction DesktopControls::ReadDirection() {
    Direction d;
    // The else-if chain yields at most one axis per frame, horizontal before vertical, so a
    // diagonal never reaches ShiftPart.
    if (AnyDown({KeyCode::LeftArrow, KeyCode::GamepadLeft})) {
        d.x = -1;
    } else if (AnyDown({KeyCode::RightArrow, KeyCode::GamepadRight})) {
        d.x = 1;
    } else if (AnyDown({KeyCode::DownArrow, KeyCode::GamepadDown})) {
        d.y = -1;
    } else if (AnyDown({KeyCode::UpArrow, KeyCode::GamepadUp})) {
        d.y = 1;
    }
    return d;
}

engine::Handle<BaseWindow> DesktopControls::FrontWindow() {
    const auto windows = Existing(windowManager);
    if (!windows) {
        return nullptr;
    }
    const auto& open = windows->ActiveWindows();
    // Walked from the back: the window last in the list counts as the front one, and handles that
    // have gone empty are skipped.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (*it && (*it)->WindowType() != WindowType::MenuScreen &&
            (*it)->WindowType() != WindowType::GameScreen) {
            return *it;
        }
    }
    return nullptr;
}

std::vector<engine::Handle<engine::Button>> DesktopControls::Buttons(BaseWindow& window) {
    std::vector<engine::Handle<engine::Button>> buttons;
    for (const auto& button : window.Owner().GetComponentsInChildren<engine::Button>(false)) {
        if (Usable(button)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

void DesktopControls::Update() {
    const Direction direction = ReadDirection();
    // Space and A are in both sets without a clash: grab is used only on the board, press only by
    // advertisements and windows.
    const bool grab = AnyHeld({KeyCode::LeftShift, KeyCode::RightShift, KeyCode::LeftControl,
                               KeyCode::RightControl, KeyCode::Space, KeyCode::GamepadA});
    const bool press = AnyDown({KeyCode::Return, KeyCode::Space, KeyCode::GamepadA});
    const bool back = AnyDown({KeyCode::Escape, KeyCode::GamepadB, KeyCode::GamepadBack});

    if (HandleAdvertisement(press, back)) {
        return;
    }
    if (back) {
        WindowManager& windows = WindowManager::Instance();
        const auto front = FrontWindow();
        if (front && front->WindowType() == WindowType::QuitScreen) {
            QuitWindow::Quit();
        } else {
            windows.ShowWindow(WindowType::QuitScreen);
        }
        return;
    }
    if (const auto front = FrontWindow()) {
        HandleWindow(*front, direction, press);
        return;
    }
    // Forgetting the window as well makes it start at its default button when it is next in front.
    ClearButtonFocus();
    HandleBoard(direction, grab);
}

bool DesktopControls::HandleAdvertisement(bool press, bool back) {
    const auto overlay = HouseAdOverlay::Showing();
    if (!overlay) {
        return false;
    }
    if ((press || back) && overlay->CanClose()) {
        overlay->Close();
    }
    // Nothing below the advertisement takes keys while it is there.
    return true;
}

void DesktopControls::HandleWindow(BaseWindow& window, Direction direction, bool press) {
    const auto buttons = Buttons(window);
    if (buttons.empty()) {
        ClearButtonFocus();
        return;
    }
    const engine::Handle<BaseWindow> self(&window);
    // The button list is rebuilt on each call, so the focus is looked up by handle; a focused
    // button that was hidden or disabled is not found and a new one is chosen below.
    auto at = std::find(buttons.begin(), buttons.end(), focusedButton);
    const bool tab = Input::GetKeyDown(KeyCode::Tab);
    if (focusedWindow != self || at == buttons.end()) {
        const auto preferred = window.DefaultButton();
        // A default that is not offered yet (the rate prompt's "not now" fades in) is waited
        // for rather than a star taken in its place, unless the player walks the focus.
        if (preferred && !Usable(preferred) && !tab && !direction.Any()) {
            ClearButtonFocus();
            return;
        }
        // Enter or Space in this same frame goes on to press the button chosen here; Tab and the
        // arrows stop below.
        FocusButton(Usable(preferred) ? preferred : buttons.front());
        focusedWindow = self;
        at = std::find(buttons.begin(), buttons.end(), focusedButton);
        if (tab || direction.Any()) {
            // This key chose the first focus; it does not move it on as well.
            return;
        }
    }
    const bool backwards = AnyHeld({KeyCode::LeftShift, KeyCode::RightShift});
    int move = 0;
    if (tab) {
        move = backwards ? -1 : 1;
    } else if (direction.x != 0) {
        move = direction.x;
    } else if (direction.y != 0) {
        move = -direction.y;  // up goes to the one before
    }
    if (move != 0 && at != buttons.end()) {
        const auto count = static_cast<long>(buttons.size());
        // Adding count keeps the remainder from going negative, so the focus wraps both ways: with
        // 3 buttons, 0 - 1 + 3 gives 2, and 2 + 1 + 3 gives 0.
        const long index = ((at - buttons.begin()) + move + count) % count;
        FocusButton(buttons[static_cast<size_t>(index)]);
    }
    // The gate that holds the pointer off while windows animate holds keys off too.
    if (press && focusedButton && !TouchManager::IsInputDisabled()) {
        // A copy, because a click handler that destroys this component would clear focusedButton
        // during the call.
        const auto pressed = focusedButton;
        pressed->onClick.Raise();
    }
}

void DesktopControls::FocusButton(engine::Handle<engine::Button> button) {
    // The same button is marked again if its mark has gone. focusedWindow is not set here;
    // HandleWindow does that.
    if (button == focusedButton && focusMark) {
        return;
    }
    if (focusMark) {
        engine::Destroy(focusMark);
    }
    focusMark = nullptr;
    focusedButton = button;
    if (!button) {
        return;
    }
    // Created under the button, so the mark belongs to the button's part of the tree and not to
    // this component's.
    auto mark = engine::SceneObject::Create("[KeyFocus]", button->GameObject());
    auto rect = mark->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetSizeDelta({FOCUS_MARGIN, FOCUS_MARGIN});
    auto glow = mark->AddComponent<engine::UiImage>();
    if (const auto face = button->GetComponent<engine::UiImage>()) {
        glow->sprite = face->sprite;
    }
    glow->color = FOCUS_GLOW;
    // Otherwise the glow, lying over the button, would itself be hit by the pointer.
    glow->raycastTarget = false;
    focusMark = mark;
}

void DesktopControls::ClearButtonFocus() {
    if (focusMark) {
        engine::Destroy(focusMark);
    }
    focusMark = nullptr;
    focusedButton = nullptr;
    focusedWindow = nullptr;
}

void DesktopControls::HandleBoard(Direction direction, bool grab) {
    const auto levels = Existing(levelManager);
    const auto level = levels ? levels->CurrentLevel().As<Level>() : nullptr;
    // Checked before the early returns, so a new level drops the old column and row even while no
    // key is pressed; they may not exist on its board.
    if (level != focusLevel) {
        focusLevel = level;
        hasBoardFocus = false;
    }
    if (!level || !direction.Any() || level->CurrentLevelState() != Level::LevelState::Game) {
        return;
    }
    const auto& board = level->CurrentObjectParts();
    if (board.empty()) {
        return;
    }
    // Reached only with an arrow on a non-empty board in play, so other keys do not close the menu
    // from here.
    if (const auto flow = Existing(gameManager)) {
        flow->BoardTouched();
    }
    const int columns = static_cast<int>(board.size());
    if (!hasBoardFocus) {
        // The first arrow shows where the choice stands: the middle of the board.
        hasBoardFocus = true;
        // With 5 columns this is column 2, and in a column of 4 parts row 2.
        focusColumn = columns / 2;
        focusRow = board[static_cast<size_t>(focusColumn)].Count() / 2;
        level->ShowFocus(focusColumn, focusRow, true);
        return;
    }
    if (grab) {
        // The part is remembered before the shift, as its slot may change; afterwards its new
        // column and row are looked up from the board. A refused shift leaves the focus where it
        // was.
        const auto part = board.at(static_cast<size_t>(focusColumn))[focusRow];
        if (level->ShiftPart(focusColumn, focusRow, direction.x, direction.y)) {
            Level::FindIndexOfObjectPart(part, level->CurrentObjectParts(), focusColumn, focusRow);
        }
    } else {
        // The old slot's highlight must go off before the indices change.
        level->ShowFocus(focusColumn, focusRow, false);
        focusColumn = std::clamp(focusColumn + direction.x, 0, columns - 1);
        // Read after the column has changed, since columns may differ in length: stepping sideways
        // from row 5 into a column of 4 lands on row 3. At the edges the focus stops and does not
        // wrap.
        const int rows = board[static_cast<size_t>(focusColumn)].Count();
        focusRow = std::clamp(focusRow + direction.y, 0, rows - 1);
    }
    // The shift above may have ended the level, and then no highlight is put back.
    if (!level->IsLevelEnded()) {
        level->ShowFocus(focusColumn, focusRow, true);
    }
}

// The mark hangs under a window's button and would outlive this component if it were not destroyed
// here.
void DesktopControls::OnDestroy() {
    ClearButtonFocus();
}

}  // namespace game
