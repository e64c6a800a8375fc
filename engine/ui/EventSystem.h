#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class SceneObject;

// Turns the pointer (Input's button 0 and position) into UI events, once per frame in its
// Update: hover enter and exit, press, release, click, drag; and hands the keyboard text
// (TextInput, plus Input's Backspace and Return) to the selected object. Hits come from
// UiRaycastTop: the topmost graphic that takes them. The cast is made again only when the
// pointer moved or its button went down or up, or the tree, an element's shape or placement or
// the screen size changed: an element moving under a still pointer gets its enter and exit.
// A plain field switched alone (raycastTarget, a group's blocksRaycasts, a canvas's
// sortOrder) counts from the next such change.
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

    // What the last ray cast depended on: while none of it changes (a still pointer over a
    // still screen) its answer stands and the cast is skipped.
    struct HitInputs {
        Vector2 position{0.0f};
        std::uint64_t hierarchy = 0;
        std::uint64_t layout = 0;
        std::uint64_t placement = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        bool operator==(const HitInputs&) const = default;
    };
    Handle<Graphic> Hit(const Vector2& position);
    std::optional<HitInputs> castWith;
    Handle<Graphic> castTop;

    bool pressActive = false;
    bool eligibleForClick = false;
    bool dragging = false;
    Vector2 pressPosition{0.0f};
    Handle<SceneObject> pressTarget;
    Handle<SceneObject> dragTarget;
};

}  // namespace engine
