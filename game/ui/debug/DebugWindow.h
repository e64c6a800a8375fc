#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Toggle.h"
#include "game/common/DebugHooks.h"
#include "game/ui/debug/BaseDebugWindow.h"

namespace game {

// The debug window with the switches: fixed and diagonal control (remote, shown only) and
// the default background (stored).
class DebugWindow : public BaseDebugWindow {
    PW_COMPONENT(DebugWindow)
  public:
    // When the default-background switch is turned on; the background follows at once.
    static inline engine::Event<>& OnNeedSetDefaultBackground =
        DebugHooks::OnNeedSetDefaultBackground;

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<engine::Toggle> isFixedControlToggle;
    engine::Handle<engine::Toggle> isDiagonalControlToggle;
    engine::Handle<engine::Toggle> isDefaultBackground;

  protected:
    void OnCreated() override;
};

}  // namespace game
