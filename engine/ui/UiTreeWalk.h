#pragma once

#include <vector>

#include "engine/ui/CanvasGroup.h"

namespace engine {

class Canvas;
class Graphic;

// A graphic met on the walk of a canvas, with the canvas-group state at its object.
struct UiGraphicEntry {
    Graphic* graphic = nullptr;
    CanvasGroupState group;
    int canvasSortOrder = 0;
};

// Appends the graphics of the root canvas's tree that are drawn (active object, enabled
// component) in draw order: depth first, an object's graphics before its children,
// children in sibling order. Lays the canvas out first.
void CollectGraphics(const Canvas& canvas, std::vector<UiGraphicEntry>& entries);

}  // namespace engine
