#pragma once

#include "engine/core/Math.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

// The screen position (drawable pixels, origin bottom left, at the pixel's centre) of a
// pointer position in window units (origin top left), as the platform reports it. On
// high-DPI screens the drawable has more pixels than the window has units.
Vector2 WindowToScreenPixels(const Vector2& windowPoint, const PixelSize& window,
                             const PixelSize& drawable);

// The same for a touch position given as fractions of the window (0..1, origin top left).
Vector2 TouchToScreenPixels(const Vector2& fraction, const PixelSize& drawable);

}  // namespace engine
