#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class RectTransform;
class UiImage;

// Tweens of UI properties. Each has the component it drives as target and is linked to its
// life, so the tweens of a destroyed element stop on their own and never touch it.
Tween TweenAnchoredPosition(RectTransform& rect, const Vector2& end, float duration);
Tween TweenAnchoredPositionX(RectTransform& rect, float endX, float duration);
Tween TweenAnchoredPositionY(RectTransform& rect, float endY, float duration);
// The graphic's authored colour (red, green, blue and alpha).
Tween TweenColor(Graphic& graphic, const Color& end, float duration);
// Only the alpha of the authored colour; red, green and blue are left alone.
Tween TweenAlpha(Graphic& graphic, float endAlpha, float duration);
Tween TweenFillAmount(UiImage& image, float endAmount, float duration);

}  // namespace engine
