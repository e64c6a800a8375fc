#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

// The testers' window: jump to a level, pick the generator's test list, wipe the stored
// settings, switch the drag mode.
class BaseDebugWindow : public BaseWindow {
  public:
    // After a new level has been set; the progress bar recomputes its markers.
    static inline engine::Event<> OnSetLevel;

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> setLevelButton;
    engine::Handle<engine::Button> resetPrefs;
    engine::Handle<engine::InputField> newLevelNumber;
    engine::Handle<engine::InputField> newGeneratorNumber;
    engine::Handle<engine::Button> setGeneratorButton;
    engine::Handle<engine::Toggle> useUnderFingerDragToggle;

  protected:
    BaseDebugWindow() = default;

    void Awake() override;
    // The creation step; subclasses run it first and then their own.
    virtual void OnCreated();

  private:
    void SetLevel();
    void SetGenerator();
    void ResetPrefs();
};

}  // namespace game
