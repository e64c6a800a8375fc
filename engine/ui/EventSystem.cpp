/*
 * Turns the pointer position, button 0 and typed text into calls on the handler interfaces of
 * scene objects. Process runs each frame in a fixed order: cast, hover, press, drag, release,
 * typing. BeginPress stores the targets that ProcessDrag and EndPress then use, while
 * CancelPointer winds everything up when the component is switched off. Every handler is called
 * through SendTo.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneOrder.h"
#include "engine/graphics/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRaycast.h"

namespace engine {
namespace {

// Only active and enabled components count, so an object whose handlers are all switched off is
// passed over and FindHandlerObject goes on to its parent.
template <class T>
bool HasHandler(const SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled() && ComponentAs<T>(&component)) {
            return true;
        }
    }
    return false;
}

// The nearest object, from start up through its parents, with a handler of kind T.
template <class T>
SceneObject* FindHandlerObject(SceneObject* start) {
    for (SceneObject* node = start; node; node = node->ParentPtr()) {
        if (HasHandler<T>(*node)) {
            return node;
        }
    }
    return nullptr;
}

// Calls send on every enabled handler of kind T on the target. Handlers may destroy or
// switch off objects, so each one is checked again just before its turn.
template <class T, class Send>
void SendTo(const Handle<SceneObject>& target, Send send) {
    SceneObject* object = target.Get();
    if (!object) {
        return;
    }
    // Collected as handles before the first call, because a handler may add or remove components
    // and upset a loop by index.
    std::vector<Handle<Component>> receivers;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& component = object->ComponentAt(i);
        if (component.IsActiveAndEnabled() && ComponentAs<T>(&component)) {
            receivers.push_back(HandleOf(&component));
        }
    }
    for (const auto& receiver : receivers) {
        if (receiver && receiver->IsActiveAndEnabled()) {
            // The engine's error rule: a throwing handler ends its own call only.
            RunGuarded([&] { send(*ComponentAs<T>(receiver.Get())); },
                       [&] {
                           // The handler that threw may have destroyed its own component, so it is
                           // looked up again before being described.
                           const Component* alive = receiver.Get();
                           return alive ? DescribeCallback(*alive, "a UI event handler")
                                        : std::string("a UI event handler");
                       });
        }
    }
}

// Innermost first, ending at the root; empty for a null start. UpdateHover relies on this order.
std::vector<Handle<SceneObject>> ChainFrom(SceneObject* start) {
    std::vector<Handle<SceneObject>> chain;
    for (SceneObject* node = start; node; node = node->ParentPtr()) {
        chain.push_back(node->Self());
    }
    return chain;
}

// Compared by the live object: a handle to a destroyed object matches nothing, even a new
// object that happens to reuse its address.
bool Contains(const std::vector<Handle<SceneObject>>& chain, const Handle<SceneObject>& object) {
    return std::any_of(chain.begin(), chain.end(),
                       [&](const Handle<SceneObject>& h) { return h.Get() == object.Get(); });
}

// The chain from `start` up is the kept one, checked in place: a pointer resting over the
// same element builds nothing.
bool ChainIs(SceneObject* start, const std::vector<Handle<SceneObject>>& chain) {
    size_t i = 0;
    for (SceneObject* node = start; node; node = node->ParentPtr(), ++i) {
        if (i >= chain.size() || chain[i].Get() != node) {
            return false;
        }
    }
    // A walk that ends early is no match either: a kept chain of three against an object with one
    // parent stops at i = 2. A null start matches only an empty chain.
    return i == chain.size();
}

}  // namespace

void EventSystem::Visit(FieldVisitor& v) {
    v.Field("dragThreshold", dragThreshold);
}

// Registered for its whole life and not just while enabled, because Current also counts a system
// that is switched off.
EventSystem::EventSystem() {
    InstanceRegistry<EventSystem>::Add(this);
}

EventSystem::~EventSystem() {
    InstanceRegistry<EventSystem>::Remove(this);
}

Handle<EventSystem> EventSystem::Current() {
    // Asked every frame: the answer is kept until the hierarchy changes.
    static EventSystem* kept = nullptr;
    static std::uint64_t keptHierarchy = UINT64_MAX;
    static size_t keptRegistrySize = 0;
    const std::uint64_t version = SceneObject::HierarchyVersion();
    const size_t registrySize = InstanceRegistry<EventSystem>::All().size();
    // Null is a kept answer too: when no system was found, the search is not repeated until one of
    // the two numbers changes.
    if (keptHierarchy == version && keptRegistrySize == registrySize) {
        return kept ? HandleOf(*kept) : nullptr;
    }
    EventSystem* first = nullptr;
    std::vector<size_t> firstKey;
    for (EventSystem* system : InstanceRegistry<EventSystem>::All()) {
        // Whether the component is enabled is not asked. A switched-off system that comes first
        // stays current, and since Update processes only for the current one, no later system
        // takes over.
        if (!system->HasOwner() || !system->Owner().ActiveInHierarchy()) {
            continue;
        }
        // The lowest key wins and an empty key leaves the system out. Keys compare element by
        // element, so {0, 2} comes before {0, 2, 1}, and both come before {1}.
        if (std::vector<size_t> key = SceneOrderKey(*system);
            !key.empty() && (!first || key < firstKey)) {
            first = system;
            firstKey = std::move(key);
        }
    }
    kept = first;
    keptHierarchy = version;
    keptRegistrySize = registrySize;
    return first ? HandleOf(*first) : nullptr;
}

bool EventSystem::IsPointerOverUI() {
    const Vector3 position = Input::MousePosition();
    return IsPointOverUI({position.x, position.y});
}

void EventSystem::SetSelectedObject(Handle<SceneObject> object) {
    if (object.Get() == selected.Get()) {
        selected = object;  // drops a handle to a destroyed object
        return;
    }
    if (selecting) {
        Log::Warning("EventSystem: a selection change during a selection change is ignored");
        return;
    }
    // Both calls below run with the new object already in selected, so a handler that asks for
    // SelectedObject gets the new one even in OnDeselect. SendTo catches what a handler throws, so
    // the flag is cleared again.
    selecting = true;
    Handle<SceneObject> old = selected;
    selected = object;
    SendTo<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
    SendTo<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

void EventSystem::Update() {
    if (Current().Get() == this) {
        Process();
    }
}

// Starts afresh: without a last position the first delta is zero instead of a jump across the
// screen, and without a kept cast the first Hit has to cast.
void EventSystem::OnEnable() {
    hasLastPosition = false;
    castWith.reset();
    TextInput::Clear();
}

void EventSystem::OnDisable() {
    CancelPointer();
}

Handle<Graphic> EventSystem::Hit(const Vector2& position) {
    const HitInputs inputs{position,
                           SceneObject::HierarchyVersion(),
                           RectTransform::LayoutEpoch(),
                           SceneObject::UiPlacementVersion(),
                           Screen::Width(),
                           Screen::Height()};
    // A press or release casts anew even when all inputs are equal: a field such as raycastTarget
    // changes none of them, and a click should not act on an outdated answer. An empty castWith
    // equals nothing.
    if (castWith == inputs && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0)) {
        return castTop;
    }
    castTop = UiRaycastTop(position);
    // These were read before the cast, so if the cast itself moved elements, the next frame sees
    // different versions and casts again.
    castWith = inputs;
    return castTop;
}

void EventSystem::Process() {
    const Vector3 mouse = Input::MousePosition();
    const Vector2 position(mouse.x, mouse.y);
    Handle<Graphic> top = Hit(position);
    SceneObject* hit = top ? &top->Owner() : nullptr;

    PointerEventData data;
    data.position = position;
    data.delta = hasLastPosition ? position - lastPosition : Vector2(0.0f);
    data.hitObject = hit ? hit->Self() : Handle<SceneObject>();
    lastPosition = position;
    hasLastPosition = true;

    UpdateHover(hit, data);
    // The press comes before drag and release, so a button that goes down and up within one frame
    // still gets its full sequence.
    if (Input::GetMouseButtonDown(0)) {
        BeginPress(hit, data);
    }
    // The release frame counts as well, so its movement reaches OnDrag before OnEndDrag.
    if (pressActive && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        data.pressPosition = pressPosition;
        ProcessDrag(data);
    }
    // pressActive is asked again because a drag handler may have switched the system off, which
    // resets the press.
    if (pressActive && Input::GetMouseButtonUp(0)) {
        // A handler may have destroyed what was hit.
        hit = data.hitObject.Get();
        EndPress(hit, data);
    }
    DeliverTyping();
}

void EventSystem::UpdateHover(SceneObject* hit, const PointerEventData& data) {
    if (ChainIs(hit, hovered)) {
        return;
    }
    std::vector<Handle<SceneObject>> now = ChainFrom(hit);
    const std::vector<Handle<SceneObject>> before = std::move(hovered);
    // Set before the first call. The loops below use the two local chains, which stay whole even
    // if a handler leads to CancelPointer and empties hovered.
    hovered = now;
    // Exits run from the innermost object outwards, then enters from the outermost inwards;
    // parents in both chains get neither. Going from icon, button, panel to label, button, panel,
    // only the icon exits and only the label enters.
    for (const auto& object : before) {
        if (!Contains(now, object)) {
            SendTo<PointerExitHandler>(object,
                                       [&](PointerExitHandler& h) { h.OnPointerExit(data); });
        }
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (!Contains(before, *it)) {
            SendTo<PointerEnterHandler>(*it,
                                        [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
        }
    }
}

void EventSystem::BeginPress(SceneObject* hit, PointerEventData& data) {
    ResetPress();
    pressActive = true;
    eligibleForClick = true;
    pressPosition = data.position;
    data.pressPosition = data.position;

    // Pressing anything but the selected object lets go of the selection; selectables
    // select themselves on their pointer down.
    SceneObject* selectTarget = FindHandlerObject<SelectHandler>(hit);
    // The nearest select handler above the hit is compared, not the hit itself, so pressing a
    // child graphic of the selected object keeps the selection.
    if (selected && selectTarget != selected.Get()) {
        SetSelectedObject(nullptr);
    }

    SceneObject* downTarget = FindHandlerObject<PointerDownHandler>(hit);
    SceneObject* clickTarget = FindHandlerObject<PointerClickHandler>(hit);
    SceneObject* dragObject = FindHandlerObject<DragHandler>(hit);
    // Without a down handler the click handler's object takes the press, so that EndPress has
    // something to match the click against.
    pressTarget = downTarget ? downTarget->Self()
                             : (clickTarget ? clickTarget->Self() : Handle<SceneObject>());
    dragTarget = dragObject ? dragObject->Self() : Handle<SceneObject>();
    // The targets are stored before this call. If the handler switches the system off,
    // CancelPointer clears them, and nothing here sets them again.
    if (downTarget) {
        SendTo<PointerDownHandler>(downTarget->Self(),
                                   [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!dragTarget || data.delta == Vector2(0.0f)) {
        return;
    }
    if (!dragging) {
        // With a threshold of 10, a pointer 3 right and 4 up from the press is 5 away and waits;
        // at 6 and 8 it is 10 away and the drag begins.
        if (glm::distance(data.position, pressPosition) < dragThreshold) {
            return;
        }
        dragging = true;
        data.dragging = true;
        SendTo<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnBeginDrag(data); });
        // Dragging something else than what took the press cancels the press.
        if (pressTarget.Get() != dragTarget.Get()) {
            // The up has to go out before the handle is emptied. EndPress then finds no press and
            // sends neither a second up nor a click. When one object takes both press and drag,
            // its press goes on.
            SendTo<PointerUpHandler>(pressTarget,
                                     [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            pressTarget = nullptr;
            eligibleForClick = false;
        }
    }
    data.dragging = true;
    // The frame that begins a drag also sends its first OnDrag. If a handler above has reset the
    // press, dragTarget is empty and nothing is sent.
    SendTo<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::EndPress(SceneObject* hit, PointerEventData& data) {
    data.dragging = dragging;
    const Handle<SceneObject> press = pressTarget;
    const Handle<SceneObject> drag = dragTarget;
    const bool wasDragging = dragging;
    // The click handler nearest the release must sit on the object that took the press, so
    // pressing one button and releasing over another gives no click. Testing press keeps two nulls
    // from matching.
    const bool click =
        eligibleForClick && press && FindHandlerObject<PointerClickHandler>(hit) == press.Get();
    // Cleared before the first call, with copies kept above: a handler that switches the system
    // off reaches CancelPointer with no press left, so no up or end of drag goes out twice.
    ResetPress();

    SendTo<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    if (click) {
        SendTo<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (wasDragging) {
        SendTo<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(data); });
    }
}

// Copies and resets before sending, as EndPress does, but never clicks. The events carry the last
// known position, a zero delta and no hit object.
void EventSystem::CancelPointer() {
    PointerEventData data;
    data.position = lastPosition;
    data.pressPosition = pressPosition;
    data.dragging = dragging;
    const Handle<SceneObject> press = pressTarget;
    const Handle<SceneObject> drag = dragTarget;
    const bool wasDragging = dragging;
    const bool wasPressed = pressActive;
    ResetPress();
    if (wasPressed) {
        SendTo<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    }
    if (wasDragging) {
        SendTo<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(data); });
    }
    const std::vector<Handle<SceneObject>> before = std::move(hovered);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    hovered.clear();
    for (const auto& object : before) {
        SendTo<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    }
}

void EventSystem::ResetPress() {
    pressActive = false;
    eligibleForClick = false;
    dragging = false;
    pressTarget = nullptr;
    dragTarget = nullptr;
}

void EventSystem::DeliverTyping() {
    std::vector<TextInputEvent> typed = TextInput::Take();
    // The two keys go after the frame's text whatever order they were pressed in: a letter and
    // Backspace in the same frame arrive as the letter, then the removal.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        typed.push_back({{}, TextInputKey::Backspace});
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        typed.push_back({{}, TextInputKey::Return});
    }
    // Sent every frame, even with nothing typed. The list lives only until this method returns, so
    // a handler must copy what it wants to keep.
    SendTo<UpdateSelectedHandler>(selected,
                                  [&](UpdateSelectedHandler& h) { h.OnUpdateSelected(typed); });
}

}  // namespace engine
