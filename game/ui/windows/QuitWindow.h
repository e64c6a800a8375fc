#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/buttons/ButtonClick.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

// The desktop's "quit?" question that Escape opens: quit ends the game (every stored value is
// written as it changes, so nothing is lost), play on closes the question.
class QuitWindow : public BaseWindow {
    PW_COMPONENT(QuitWindow)
  public:
    engine::Handle<engine::Button> quitButton;
    engine::Handle<engine::Button> stayButton;

    // Ends the game with status 0.
    static void Quit();

    engine::Handle<engine::Button> DefaultButton() const override { return stayButton; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    ButtonClick quitClick;
    ButtonClick stayClick;
};

}  // namespace game
