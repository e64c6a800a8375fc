#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The rectangle of a UI element, laid out inside its parent's rectangle:
//   - anchorMin / anchorMax: fractions of the parent rectangle where the element's
//     corners are anchored (equal anchors: a fixed-size element at one point);
//   - sizeDelta: the size minus the anchored span (the plain size for equal anchors);
//   - pivot: fraction of the own rectangle that is the element's origin;
//   - anchoredPosition: the pivot's offset from the anchor point (the point of the
//     anchor span at the pivot fraction).
// Units are canvas units: screen pixels divided by the canvas scale factor.
//
// The element's scene object keeps its placement: the layout writes the local position
// (x, y; z is left alone), and the local scale and rotation scale and turn the element
// around its pivot. Moving the scene object directly (a world-position tween, a reparent
// that keeps the world position) is taken in: the anchored position follows it.
class RectTransform : public Component {
    PW_COMPONENT(RectTransform)
  public:
    enum class Axis { Horizontal, Vertical };

    void Visit(FieldVisitor& v) override;

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const Vector2& value);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const Vector2& value);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(const Vector2& value);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const Vector2& value);

    // The own rectangle around the pivot, in own units: x = -pivot.x * width, ...
    engine::Rect Rect() const;
    Vector2 Size() const;
    // Changes sizeDelta so that the size along the axis becomes size (anchors kept).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The element on the screen in pixels, origin bottom left, with every scale applied
    // and rotation ignored (see ScreenTransform).
    engine::Rect ScreenRect() const;
    // Whether the element is turned on the screen (its own or a parent's rotation).
    bool HasRotation() const;
    // Maps ScreenRect's corners to where the turned element really is: rotation about the
    // pivot. Identity when HasRotation is false.
    Matrix4 ScreenTransform() const;
    // Corners on the screen, rotation included: bottom left, top left, top right,
    // bottom right.
    std::array<Vector2, 4> ScreenCorners() const;
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    // The point in own units around the pivot (the space of Rect()); false when the
    // element is flat to the screen (a scale of 0).
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;

    // Writes this element's local position from its anchors, and first those of every
    // parent element up to the canvas, so that world positions read right away.
    void UpdateLayoutChain() const;
    // Writes this element's local position only (parents assumed laid out).
    void ApplyLayout() const;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    // Where the pivot sits for anchoredPosition 0, relative to the parent's pivot.
    Vector2 AnchorReference() const;
    Vector2 ParentSize() const;
    Vector2 ParentPivot() const;
    // Adopts a move that was made on the scene object since the layout last wrote it.
    void TakeObjectMove() const;
    bool IsCanvasRoot() const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    mutable Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The local position the layout wrote last, to tell outside moves from its own.
    mutable Vector2 lastWritten{0.0f, 0.0f};
    mutable bool written = false;
};

}  // namespace engine
