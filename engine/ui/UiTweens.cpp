/*
 * Builds tweens that read and write one property of a UI component. Each public function gives a
 * getter and a setter to Drive, which guards them with a handle and ties the tween to the
 * component. Setters for a single axis or for alpha leave the other parts as they find them, so an
 * x and a y tween can run side by side on one element.
 */
#include "engine/ui/UiTweens.h"

#include <utility>

#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine {

namespace {

// Get and set go through a handle held by the closures, not through the reference: once the
// component is gone, the getter yields a default T and the setter does nothing. T is deduced from
// end, so get must return that type and set must accept it.
template <class C, class T, class Get, class Set>
Tween Drive(C& component, T end, float duration, Get get, Set set) {
    Handle<C> target(&component);
    Tween tween =
        Tweens::To<T>([target, get = std::move(get)] { return target ? get(*target) : T{}; },
                      [target, set = std::move(set)](const T& value) {
                          if (target) {
                              set(*target, value);
                          }
                      },
                      end, duration);
    tween.SetTarget(&component).SetLink(component.LifeToken());
    return tween;
}

// One axis of the anchored position; the other stays where it is on every step.
Tween TweenAnchoredAxis(RectTransform& rect, float Vector2::*axis, float end, float duration) {
    // The pointer to member picks the axis, so one body serves both x and y.
    return Drive(
        rect, end, duration, [axis](RectTransform& r) { return r.AnchoredPosition().*axis; },
        [axis](RectTransform& r, const float& value) {
            // Reads the position anew on each step: if x has reached 30 and something else has
            // moved y to 7, this writes (30, 7) and doesn't restore an old y.
            Vector2 p = r.AnchoredPosition();
            p.*axis = value;
            r.SetAnchoredPosition(p);
        });
}

}  // namespace

Tween TweenAnchoredPosition(RectTransform& rect, const Vector2& end, float duration) {
    return Drive(
        rect, end, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); });
}

Tween TweenAnchoredPositionX(RectTransform& rect, float endX, float duration) {
    return TweenAnchoredAxis(rect, &Vector2::x, endX, duration);
}

Tween TweenAnchoredPositionY(RectTransform& rect, float endY, float duration) {
    return TweenAnchoredAxis(rect, &Vector2::y, endY, duration);
}

Tween TweenColor(Graphic& graphic, const Color& end, float duration) {
    return Drive(
        graphic, end, duration, [](Graphic& g) { return g.color; },
        [](Graphic& g, const Color& c) { g.color = c; });
}

Tween TweenAlpha(Graphic& graphic, float endAlpha, float duration) {
    return Drive(
        graphic, endAlpha, duration, [](Graphic& g) { return g.color.a; },
        [](Graphic& g, const float& a) { g.color.a = a; });
}

// The stored amount isn't limited here and can leave 0..1 if endAmount does; UiImage clamps it
// only when drawing.
Tween TweenFillAmount(UiImage& image, float endAmount, float duration) {
    return Drive(
        image, endAmount, duration, [](UiImage& i) { return i.fillAmount; },
        [](UiImage& i, const float& f) { i.fillAmount = f; });
}

}  // namespace engine
