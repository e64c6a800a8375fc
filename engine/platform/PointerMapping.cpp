/*
 * Converts mouse and touch positions to drawable pixels, flipping y from top-down to bottom-up.
 */
#include "engine/platform/PointerMapping.h"

namespace engine {

Vector2 WindowToScreenPixels(const Vector2& windowPoint, const PixelSize& window,
                             const PixelSize& drawable) {
    // Avoids dividing by an empty window's size.
    if (window.width <= 0 || window.height <= 0) {
        return {0.0f, 0.0f};
    }
    const float scaleX = static_cast<float>(drawable.width) / static_cast<float>(window.width);
    const float scaleY = static_cast<float>(drawable.height) / static_cast<float>(window.height);
    // With a 540x960 window and a 1080x1920 drawable the scale is 2, so point (0, 0) becomes (1,
    // 1919).
    return {(windowPoint.x + 0.5f) * scaleX,
            static_cast<float>(drawable.height) - (windowPoint.y + 0.5f) * scaleY};
}

Vector2 TouchToScreenPixels(const Vector2& fraction, const PixelSize& drawable) {
    // Touches reported slightly outside the window land on its edge.
    const Vector2 clamped = glm::clamp(fraction, Vector2(0.0f), Vector2(1.0f));
    return {clamped.x * static_cast<float>(drawable.width),
            (1.0f - clamped.y) * static_cast<float>(drawable.height)};
}

}  // namespace engine
