#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene_render/LineRenderer.h"
#include "game/presentation/lines/LineDrawer.h"
#include "game/presentation/lines/Lines.h"

namespace game {

// Drives the line demo scene: feeds the drawer a scripted stream of movement deltas, one
// small step a frame along each stroke, then fades the drawing out and starts again. A guide
// line shows a Lines description beside it.
class LineDemo : public engine::Component {
    PW_COMPONENT(LineDemo)
  public:
    void Visit(engine::FieldVisitor& v) override;

    // Editor-set.
    engine::Handle<LineDrawer> drawer;
    engine::Vector3 startPoint{0.0f};
    std::vector<engine::Vector3> strokes;  // each one a movement drawn in a straight run
    float speed = 2.0f;                    // world units per second
    float restSeconds = 1.5f;              // after the last stroke, before the fade
    Lines guide;
    engine::Handle<engine::LineRenderer> guideLine;

  protected:
    void Start() override;

  private:
    engine::Routine Draw();
};

}  // namespace game
