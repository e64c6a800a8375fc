#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// Turns a moving body to face the way it moves (heading 0 faces +z, 90 faces +x). Content
// starts and stops the sampling through bound events.
class UpdateAngleByPosition : public engine::Component {
    PW_COMPONENT(UpdateAngleByPosition)
  public:
    engine::Handle<engine::Rigidbody> mainRigidbody;
    float rotateDuration = 0.1f;

    void StartUpdateAngle();
    void StopUpdateAngle();
    // One sample.
    void AfterFixedUpdate();

    bool IsUpdateAvailable() const { return isUpdateAvailable; }
    engine::Vector3 PreviousPosition() const { return previousPosition; }

    void Visit(engine::FieldVisitor& v) override {
        v.Field("mainRigidbody", mainRigidbody);
        v.Field("rotateDuration", rotateDuration);
    }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Vector3 previousPosition{0.0f};
    float previousAngle = 0.0f;
    bool isUpdateAvailable = false;
};

}  // namespace game
