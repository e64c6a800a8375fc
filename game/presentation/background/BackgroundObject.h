#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// A background decoration: it draws its own spin and drift once and then turns and moves
// every frame for as long as it lives, driven by the background controller.
class BackgroundObject : public engine::Component {
    PW_COMPONENT(BackgroundObject)
  public:
    // Draws rotateSpeed, then eulerAngles, then moveSpeed (each x, y, z between its bounds)
    // and turns the object to the start orientation.
    void Initialize();
    // Spins by rotateSpeed and drifts by moveSpeed (world units) over deltaTime seconds.
    void UpdateAnimation(float deltaTime);

    void Visit(engine::FieldVisitor& v) override;

    // Editor-set ranges: spin in degrees per second, drift in units per second, start
    // orientation in Euler degrees.
    engine::Vector3 minRotateSpeed{0.0f};
    engine::Vector3 maxRotateSpeed{0.0f};
    engine::Vector3 minMoveSpeed{0.0f};
    engine::Vector3 maxMoveSpeed{0.0f};
    engine::Vector3 minStartEulerAngles{0.0f};
    engine::Vector3 maxStartEulerAngles{0.0f};

    // Drawn by Initialize.
    engine::Vector3 rotateSpeed{0.0f};
    engine::Vector3 eulerAngles{0.0f};
    engine::Vector3 moveSpeed{0.0f};
};

}  // namespace game
