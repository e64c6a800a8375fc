#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

// What the canvas walk knows when it reaches a graphic.
struct UiDrawContext {
    CanvasGroupState group;
    int canvasSortOrder = 0;
};

inline Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Base of everything the UI draws. It fills the rectangle of the RectTransform on its
// object (one is added when missing). Drawn and hit only while the component is enabled
// and its object active.
class Graphic : public Component {
  public:
    // The authored colour; animations tween it.
    Color color = Color::White();
    // Takes pointer hits (and so blocks what lies below it).
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    void Visit(FieldVisitor& v) override;

    Handle<RectTransform> GetRectTransform() const;
    // The root canvas above, or nullptr when the graphic is not under one.
    const Canvas* GetCanvas() const;

    // A second colour kept by the UI itself apart from `color`: selectables write their
    // tint here and toggles the alpha of their mark.
    Color RendererColor() const { return rendererColor; }
    void SetRendererColor(const Color& value) { rendererColor = value; }
    void SetRendererAlpha(float alpha) { rendererColor.a = alpha; }

    // color x renderer colour, before canvas groups.
    Color DrawColor() const { return Multiply(color, rendererColor); }

    // Whether the point (screen pixels) falls on the graphic; the rectangle by default.
    virtual bool HitTest(const Vector2& screenPoint) const;
    // Appends what the graphic draws (the caller has laid the canvas out).
    virtual void AppendDrawItems(std::vector<UiDrawItem>& items,
                                 const UiDrawContext& context) const = 0;

  protected:
    Graphic() = default;
    void Awake() override;
    // An item with the rectangle, transform, colour and source filled in.
    UiDrawItem BaseItem(const UiDrawContext& context) const;

  private:
    Color rendererColor = Color::White();
};

}  // namespace engine
