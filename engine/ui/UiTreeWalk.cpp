/*
 * Gathers the drawable graphics of a canvas tree by recursion, handing the canvas-group state down
 * from parent to child. An inactive child cuts off its whole subtree, so only the starting object
 * needs the check of its full hierarchy.
 */
#include "engine/ui/UiTreeWalk.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

void Walk(const SceneObject& object, const CanvasGroupState& state, int sortOrder,
          std::vector<UiGraphicEntry>& entries) {
    for (const auto& graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsActiveAndEnabled()) {
            entries.push_back({graphic.Get(), state, sortOrder});
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        if (child.ActiveSelf()) {
            Walk(child, state.Below(child), sortOrder, entries);
        }
    }
}

}  // namespace

void CollectGraphics(const Canvas& canvas, std::vector<UiGraphicEntry>& entries) {
    // Passing a nested canvas collects the whole tree of its root, under the root's sort order.
    const Canvas& root = canvas.RootCanvas();
    const SceneObject& object = root.Owner();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // Layout runs before the walk, so that the rectangles read from the entries are up to date.
    root.UpdateLayout();
    Walk(object, CanvasGroupState::For(object), root.sortOrder, entries);
}

}  // namespace engine
