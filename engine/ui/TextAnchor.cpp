/*
 * Treats an anchor as a cell in a 3 by 3 grid and shares out the free space of a box by it, which
 * relies on the enum listing each row left to right, top row first.
 */
#include "engine/ui/TextAnchor.h"

namespace engine {

float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

float VerticalFraction(TextAnchor anchor) {
    // LowerCenter has the value 7, and 7 / 3 = 2, so this gives 0, the bottom.
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

Rect AlignInRect(const Rect& box, const Vector2& size, TextAnchor anchor) {
    const float fx = HorizontalFraction(anchor);
    const float fy = VerticalFraction(anchor);
    return {box.x + (box.width - size.x) * fx, box.y + (box.height - size.y) * fy, size.x, size.y};
}

}  // namespace engine
