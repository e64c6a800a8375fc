/*
 * Turns pointer events into a control state and fades the target graphic's tint towards that
 * state's colour. The event handlers only record flags and request selection; Update works out the
 * state afresh each time, so changes to interactability show without any event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ColorBlock::Visit(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
    v.Field("fadeDuration", fadeDuration);
}

void Selectable::Visit(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("targetGraphic", targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroupState::For(Owner()).interactable;
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    // A press dragged off the control shows as Normal, and as Pressed again if the pointer returns
    // before release.
    if (pointerDown && pointerInside) {
        return State::Pressed;
    }
    if (pointerInside) {
        return State::Highlighted;
    }
    return State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) {
        if (auto events = EventSystem::Current()) {
            events->SetSelectedObject(GameObject());
        }
    }
    // Recorded even when not interactable; CurrentState tests Disabled first, so the flag shows
    // only once interaction is allowed.
    pointerDown = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown = false;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside = true;
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside = false;
}

void Selectable::Awake() {
    // A graphic that is already set is kept; the own object's graphic is only the fallback.
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // Cleared so that a hover or press from before the disable does not show when the control is
    // enabled again.
    pointerInside = false;
    pointerDown = false;
    ApplyTint(true);
}

void Selectable::Update() {
    ApplyTint(false);
}

Color Selectable::TargetTint() const {
    Color tint = colors.normalColor;
    switch (CurrentState()) {
        case State::Normal:
            break;
        case State::Highlighted:
            tint = colors.highlightedColor;
            break;
        case State::Pressed:
            tint = colors.pressedColor;
            break;
        case State::Disabled:
            tint = colors.disabledColor;
            break;
    }
    const float k = colors.colorMultiplier;
    // The multiplier scales alpha too: a disabled alpha of 0.5 with multiplier 1.5 gives 0.75.
    return {tint.r * k, tint.g * k, tint.b * k, tint.a * k};
}

void Selectable::ApplyTint(bool instant) {
    if (transition != Transition::ColorTint || !targetGraphic) {
        return;
    }
    const Color target = TargetTint();
    // A zero duration takes this branch too, which keeps it out of the division below.
    if (instant || colors.fadeDuration <= 0.0f) {
        currentTint = fadeFrom = fadeTo = target;
        fadeElapsed = colors.fadeDuration;
    } else {
        if (!(target == fadeTo)) {
            // Starts from the tint now showing, so a state change in mid-fade does not jump.
            fadeFrom = currentTint;
            fadeTo = target;
            fadeElapsed = 0.0f;
        }
        // Elapsed time is added in the same frame the fade starts: with a duration of 0.1 and a
        // frame of 0.025, the first frame is already a quarter of the way.
        fadeElapsed += Time::UnscaledDeltaTime();
        currentTint = fadeElapsed >= colors.fadeDuration
                          ? fadeTo
                          : Color::Lerp(fadeFrom, fadeTo, fadeElapsed / colors.fadeDuration);
    }
    targetGraphic->SetRendererColor(currentTint);
}

}  // namespace engine
