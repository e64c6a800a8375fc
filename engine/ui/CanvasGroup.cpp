/*
 * Folds the groups on an object and its ancestors into one alpha and two flags. For climbs from
 * the object towards the root and stops after an object with a group that ignores its parents.
 * Below reaches the same answer in one step from the parent's known state, so a walk going down
 * the tree need not climb again.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Applies the enabled groups of one object; true when one of them ignores its parents.
bool ApplyGroups(const SceneObject& object, CanvasGroupState& state) {
    bool stop = false;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const CanvasGroup* group = ComponentAs<CanvasGroup>(&object.ComponentAt(i));
        if (!group || !group->Enabled()) {
            continue;
        }
        // Clamped before multiplying: groups of 0.5 and 3 give 0.5, not 1.5.
        state.alpha *= Math::Clamp01(group->alpha);
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // The loop goes on, so the object's remaining groups still count; only the objects above
        // are cut off.
        stop = stop || group->ignoreParentGroups;
    }
    return stop;
}

}  // namespace

void CanvasGroup::Visit(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroupState CanvasGroupState::For(const SceneObject& object) {
    CanvasGroupState state;
    for (const SceneObject* node = &object; node; node = node->ParentPtr()) {
        if (ApplyGroups(*node, state)) {
            break;
        }
    }
    return state;
}

CanvasGroupState CanvasGroupState::Below(const SceneObject& child) const {
    CanvasGroupState own;
    if (ApplyGroups(child, own)) {
        return own;
    }
    return {alpha * own.alpha, interactable && own.interactable,
            blocksRaycasts && own.blocksRaycasts};
}

}  // namespace engine
