#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/presentation/pathfinding/PathInfo.h"

namespace game {

// Walks to its target on the grid: plans from its first frame, plans again whenever the
// target has moved far enough, steers through the turn boundaries of its route and slows
// down before the end.
class Unit : public engine::Component {
    PW_COMPONENT(Unit)
  public:
    static constexpr float minPathUpdateTime = 0.2f;
    static constexpr float pathUpdateMoveThreshold = 0.5f;

    void Visit(engine::FieldVisitor& v) override;

    void OnPathFound(const std::vector<engine::Vector3>& waypoints, bool pathSuccessful);
    // The route being followed; null before the first successful plan.
    const PathInfo* CurrentPath() const { return pathInfo.get(); }
    bool IsFollowing() const { return followPathRoutine && following; }
    float SpeedPercent() const { return speedPercent; }
    // The waypoint being steered to.
    int PathIndex() const { return pathIndex; }

    // Editor-set.
    engine::Handle<engine::SceneObject> target;
    float speed = 20.0f;
    float turnSpeed = 3.0f;
    float turnDst = 5.0f;
    float stoppingDst = 10.0f;

  protected:
    void Start() override;

  private:
    engine::Routine UpdatePath();
    engine::Routine FollowPath();
    void RequestPath();

    std::unique_ptr<PathInfo> pathInfo;
    engine::RoutineHandle followPathRoutine;
    bool following = false;
    float speedPercent = 1.0f;
    int pathIndex = 0;
};

}  // namespace game
