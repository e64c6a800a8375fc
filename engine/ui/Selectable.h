#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

// The tints of a selectable's target graphic by state.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds to blend from one tint to the next (unscaled time); 0 switches at once.
    float fadeDuration = 0.1f;

    void Visit(FieldVisitor& v);
};

// Base of the UI controls that react to the pointer. It tracks hover and press, selects
// itself when pressed, and tints its target graphic (the graphic on its own object unless
// set) by state: normal, highlighted (pointer over it), pressed, disabled (not
// interactable). The tint goes to the graphic's renderer colour, so the authored colour
// stays free for animations.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;

    void Visit(FieldVisitor& v) override;

    // The own flag, and every canvas group above allows interaction, and the component is
    // enabled on an active object.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPointerInside() const { return pointerInside; }
    bool IsPointerDown() const { return pointerDown; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

  protected:
    Selectable() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Color TargetTint() const;
    void ApplyTint(bool instant);

    bool pointerInside = false;
    bool pointerDown = false;
    Color currentTint = Color::White();
    Color fadeFrom = Color::White();
    Color fadeTo = Color::White();
    float fadeElapsed = 0.0f;
};

}  // namespace engine
