#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class SceneObject;

// Turns the pointer (Input's button 0 and position) into UI events, once per frame in its
// Update: hover enter and exit, press, release, click, drag; and hands the keyboard text
// (TextInput, plus Input's Backspace and Return) to the selected object. Hits come from
// UiRaycastTop: the topmost graphic that takes them.
//
// Switching the component off (SetEnabled(false)) switches UI input off: nothing reacts
// until it is switched on again. A press or drag under way is cancelled (up without a
// click, end of the drag, exits), a press made while off is never seen, and text typed
// while off is dropped. The selection is kept.
//
// One event system works at a time: Current(), the first found on an active object.
class EventSystem : public Component {
    PW_COMPONENT(EventSystem)
  public:
    // Screen pixels the pointer must move from where it went down before a drag begins.
    float dragThreshold = 10.0f;

    EventSystem();
    ~EventSystem() override;

    void Visit(FieldVisitor& v) override;

    // The first event system on an active object of the loaded scenes, switched on or off;
    // empty when there is none.
    static Handle<EventSystem> Current();
    // Whether the pointer is over a UI graphic that takes hits (whatever the switch says).
    static bool IsPointerOverUI();

    Handle<SceneObject> SelectedObject() const { return selected; }
    // Deselects the old object and selects the new one (either may be empty).
    void SetSelectedObject(Handle<SceneObject> object);

    // One frame of processing; Update calls it while the system is on and current.
    void Process();

  protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateHover(SceneObject* hit, const PointerEventData& data);
    void BeginPress(SceneObject* hit, PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void EndPress(SceneObject* hit, PointerEventData& data);
    void CancelPointer();
    void DeliverTyping();
    void ResetPress();

    Handle<SceneObject> selected;
    bool selecting = false;

    std::vector<Handle<SceneObject>> hovered;  // the hit object and its parents
    bool hasLastPosition = false;
    Vector2 lastPosition{0.0f};

    bool pressActive = false;
    bool eligibleForClick = false;
    bool dragging = false;
    Vector2 pressPosition{0.0f};
    Handle<SceneObject> pressTarget;
    Handle<SceneObject> dragTarget;
};

}  // namespace engine
