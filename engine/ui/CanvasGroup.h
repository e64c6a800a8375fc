#pragma once

#include "engine/core/Component.h"

namespace engine {

class SceneObject;

// Controls a whole UI subtree at once: alpha multiplies the colour alpha of every graphic
// at and below its object, interactable = false makes every selectable there refuse
// input, blocksRaycasts = false lets pointer hits pass through its graphics. Groups nest:
// alphas multiply and the flags must hold in every group above, unless a group ignores
// its parents. A disabled group has no effect.
class CanvasGroup : public Component {
    PW_COMPONENT(CanvasGroup)
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Visit(FieldVisitor& v) override;
};

// What the groups at and above an object say about it.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state for object, walking its parents.
    static CanvasGroupState For(const SceneObject& object);
    // The state of a child object given its parent's state.
    CanvasGroupState Below(const SceneObject& child) const;
};

}  // namespace engine
