#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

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
    // parent element up to the canvas, so that world positions read right away. Does
    // nothing when the canvas above has nothing left to lay out.
    void UpdateLayoutChain() const;
    // Writes this element's local position only (parents assumed laid out).
    void ApplyLayout() const;

    // Grows with every change of any element's shape (anchors, pivot, size).
    static std::uint64_t LayoutEpoch() { return layoutEpoch; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnBeforeParentChange() override;

  private:
    friend class Canvas;

    // Where the pivot sits for anchoredPosition 0, relative to the parent's pivot.
    Vector2 AnchorReference() const;
    Vector2 ReferenceIn(const Vector2& parentSize, const Vector2& parentPivot) const;
    Vector2 ParentSize() const;
    Vector2 ParentPivot() const;
    // Adopts a move that was made on the scene object since the layout last wrote it.
    void TakeObjectMove() const;
    // Writes the local position for the given parent rectangle.
    void WritePosition(const Vector2& reference) const;
    // The size for the given parent size, kept for Size() under the canvas's size.
    Vector2 StoreSize(const Vector2& parentSize, const Canvas* root, const Vector2& rootSize) const;
    bool IsCanvasRoot() const;
    // The root canvas at or above the element (nullptr when there is none).
    const Canvas* EnclosingRootCanvas() const;
    void RefreshPlacement() const;
    // A setter changed what the children's rectangles hang on: moves made on them so far are
    // taken in first, and the canvas lays them out again.
    void BeforeShapeChange() const;
    void MarkShapeChanged() const;
    // The layout does the chain itself (no canvas pass): for Awake and OnEnable.
    void LayOutChain() const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    mutable Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The local position the layout wrote last, to tell outside moves from its own, and the
    // anchor point it was measured from (an outside move is taken in against that point).
    mutable Vector2 lastWritten{0.0f, 0.0f};
    mutable Vector2 lastReference{0.0f, 0.0f};
    mutable bool written = false;
    mutable bool referenceKnown = false;

    // The canvas pass: this element and everything below it need laying out again
    // (layoutDirty), or something below it does (branchDirty).
    mutable bool layoutDirty = true;
    mutable bool branchDirty = false;

    // Size() kept under the layout epoch, the hierarchy and the root canvas's size.
    mutable Vector2 cachedSize{0.0f};
    mutable std::uint64_t sizeEpoch = 0;
    mutable std::uint64_t sizeHierarchy = 0;
    mutable const Canvas* sizeRoot = nullptr;
    mutable Vector2 sizeRootSize{0.0f};

    // Where the element hangs, kept under the hierarchy version.
    mutable std::uint64_t placementHierarchy = UINT64_MAX;
    mutable bool canvasRoot = false;
    mutable const Canvas* enclosingRoot = nullptr;

    // Grows with every change of any element's shape (anchors, pivot, size).
    static inline std::uint64_t layoutEpoch = 1;
};

}  // namespace engine
