/*
 * Keeps a switch's value and its mark graphic in step. Clicks go through SetIsOn, which stores the
 * value, updates the mark and then notifies; a click on a toggle that isn't interactable does
 * nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    v.Field("isOn", isOn);
    v.Field("graphic", graphic);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) {
        return;
    }
    // Stored and shown before the event is raised, so a listener that reads IsOn sees the new
    // value.
    SetIsOnWithoutNotify(value);
    onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowMark();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!isOn);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Visit hands isOn to the visitor without touching the mark, so enabling brings the mark in
    // line with the value.
    ShowMark();
}

void Toggle::ShowMark() {
    if (graphic) {
        graphic->SetRendererAlpha(isOn ? 1.0f : 0.0f);
    }
}

}  // namespace engine
