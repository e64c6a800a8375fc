/*
 * Wires the two answers of the quit question: one asks the engine to end, the other closes the
 * window.
 */
#include "game/ui/windows/QuitWindow.h"

#include "engine/core/Engine.h"
#include "game/ui/windows/WindowManager.h"

namespace game {

void QuitWindow::Visit(engine::FieldVisitor& v) {
    BaseWindow::Visit(v);
    v.Field("quitButton", quitButton);
    v.Field("stayButton", stayButton);
}

void QuitWindow::Awake() {
    BaseWindow::Awake();
    quitClick.Set(quitButton, [] { Quit(); });
    // Closes by window type through the manager, so the handler needs no pointer to this window.
    stayClick.Set(stayButton, [] { WindowManager::Instance().Hide(WindowType::QuitScreen); });
}

void QuitWindow::OnDestroy() {
    BaseWindow::OnDestroy();
    quitClick.Reset();
    stayClick.Reset();
}

void QuitWindow::Quit() {
    engine::Engine::Current().RequestQuit(0, "the player quit");
}

}  // namespace game
