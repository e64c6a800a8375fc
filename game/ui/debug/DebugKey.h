#pragma once

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "game/common/CustomDebug.h"

namespace game {

// Opens the debug window from the keyboard in a development build: the key raises
// TouchManager.OnDebug, which the window manager answers.
class DebugKey : public engine::Component {
    PW_COMPONENT(DebugKey)
  public:
    static constexpr engine::KeyCode DEFAULT_KEY = engine::KeyCode::F9;

    void Visit(engine::FieldVisitor& v) override;

    engine::KeyCode key = DEFAULT_KEY;
    // The shipped build has no debug window.
    bool isActiveInThisBuild = !CustomDebug::IsReleaseBuild;

  protected:
    void Update() override;
};

}  // namespace game
