#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene_render/LineRenderer.h"
#include "game/presentation/pathfinding/Unit.h"

namespace game {

// Drives the path finding demo scene: walks the target round a loop of points, so the units
// keep planning again, and draws each unit's current route on its line.
class PathDemo : public engine::Component {
    PW_COMPONENT(PathDemo)
  public:
    void Visit(engine::FieldVisitor& v) override;

    // Editor-set.
    engine::Handle<engine::SceneObject> target;
    std::vector<engine::Vector3> targetPoints;
    float targetSpeed = 2.0f;
    std::vector<engine::Handle<Unit>> units;
    std::vector<engine::Handle<engine::LineRenderer>> pathLines;  // one per unit
    float pathHeight = 0.05f;

  protected:
    void Update() override;

  private:
    size_t nextPoint = 0;
};

}  // namespace game
