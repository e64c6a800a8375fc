#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Turns the drags on its screen area into drag steps: screen fractions scaled by a per-axis
// sensitivity, or, in under-finger mode, world steps of the point under the finger on a
// ground plane. The board does not use it; the debug window switches its mode.
class DragController : public engine::Component,
                       public engine::PointerDownHandler,
                       public engine::DragHandler {
    PW_COMPONENT(DragController)
  public:
    static inline engine::Event<> OnDragBegin;
    static inline engine::Event<> OnDragEnd;
    static inline engine::Event<engine::Vector2> OnProcessDrag;

    static bool UseUnderFingerDrag() { return useUnderFingerDrag; }
    static void SetUseUnderFingerDrag(bool value) { useUnderFingerDrag = value; }

    engine::Vector2 usualSensor{0.0f};
    float minDragForActive = 0.0f;
    int layerMask = 0;
    engine::Handle<engine::SceneObject> dragGroundObject;
    engine::Handle<engine::Camera> mainCamera;
    float defaultZOffset = 0.0f;

    void SetNewSensor(const engine::Vector2& value) { sensor = value; }
    void SetDefaultSensor() { sensor = usualSensor; }
    void SetYPositionToPlane(float yPositionToPlane);
    engine::Vector2 GetDeltaPosition(const engine::Vector3& screenPosition);

    engine::Vector2 Sensor() const { return sensor; }
    engine::Vector2 TapPosition() const { return tapPosition; }
    engine::Vector3 LastMousePosition() const { return lastMousePosition; }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override { sensor = usualSensor; }

  private:
    static inline bool useUnderFingerDrag = false;

    engine::Vector2 sensor{0.0f};
    float yDistance = 0.0f;
    engine::Vector3 lastMousePosition{0.0f};
    engine::Vector2 tapPosition{0.0f};
};

}  // namespace game
