#pragma once

#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

// Appends the graphics of the root canvas's tree that are drawn (active object, enabled
// component) in draw order: depth first, an object's graphics before its children,
// children in sibling order. Lays the canvas out first (see Canvas::DrawnGraphics).
void CollectGraphics(const Canvas& canvas, std::vector<UiGraphicEntry>& entries);

}  // namespace engine
