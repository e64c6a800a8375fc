#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

// Pointer hits over every root canvas: the graphics under the screen point (pixels,
// origin bottom left), topmost first (higher canvas sort order first, then later drawn
// first). Only drawn graphics with raycastTarget count, and only where every canvas group
// above them blocks raycasts.
std::vector<Handle<Graphic>> UiRaycastAll(const Vector2& screenPoint);
// The topmost of them, or an empty handle.
Handle<Graphic> UiRaycastTop(const Vector2& screenPoint);
// Whether the point is over a UI graphic that takes pointer hits.
bool IsPointOverUI(const Vector2& screenPoint);

}  // namespace engine
