#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Drives an animation player's speed from how far the object moved on the ground plane in
// the last frame (a per-frame distance, not a velocity). Content starts and stops it.
class UpdateAnimatorSpeedByPosition : public engine::Component {
    PW_COMPONENT(UpdateAnimatorSpeedByPosition)
  public:
    float speedCoefficient = 0.1f;
    engine::Handle<engine::Animator> animator;

    void StartUpdateSpeed();
    void StopUpdateSpeed();
    // One sample.
    void AfterFixedUpdate();

    bool IsUpdateAvailable() const { return isUpdateAvailable; }

    void Visit(engine::FieldVisitor& v) override {
        v.Field("speedCoefficient", speedCoefficient);
        v.Field("animator", animator);
    }

  protected:
    void Update() override;

  private:
    engine::Vector3 previousPosition{0.0f};
    bool isUpdateAvailable = false;
};

}  // namespace game
