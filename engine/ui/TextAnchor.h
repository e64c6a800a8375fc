#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
float HorizontalFraction(TextAnchor anchor);
// 0 bottom, 0.5 middle, 1 top.
float VerticalFraction(TextAnchor anchor);

// The rectangle of a block of the given size placed inside box by the anchor. A block
// larger than the box overflows it evenly around the anchored edge or centre.
Rect AlignInRect(const Rect& box, const Vector2& size, TextAnchor anchor);

}  // namespace engine
