/*
 * Computes a UI element's size and local position from its parent's rectangle, and answers
 * screen-space queries about it. Layout is pulled on demand: setters rewrite only their own
 * element, while screen queries first run UpdateLayoutChain over the ancestors. The scene object's
 * position can also be moved from outside, so lastWritten and written let TakeObjectMove tell such
 * a move from the layout's own write and fold it into anchoredPosition. Root canvases are exempt,
 * since the Canvas places and sizes them.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

bool IsIdentity(const Quaternion& q) {
    // q and -q are the same rotation, hence the absolute value of w. For unit quaternions the
    // tolerance ignores turns below roughly 0.16 degrees.
    return std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}

}  // namespace

void RectTransform::Visit(FieldVisitor& v) {
    if (!v.IsReading()) {
        // Folds in a pending object move so that the position written out is the current one.
        TakeObjectMove();
    }
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    if (v.IsReading()) {
        // Loaded or cloned values win over whatever the scene object's placement says.
        written = false;
    }
}

void RectTransform::Awake() {
    UpdateLayoutChain();
}

void RectTransform::OnEnable() {
    UpdateLayoutChain();
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    // Must come before the anchor changes: the move is converted to an offset from the anchor
    // reference, which depends on the old anchors. SetAnchorMax and SetPivot keep the same order.
    TakeObjectMove();
    anchorMin = value;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    TakeObjectMove();
    anchorMax = value;
    ApplyLayout();
}

void RectTransform::SetPivot(const Vector2& value) {
    TakeObjectMove();
    pivot = value;
    ApplyLayout();
}

Vector2 RectTransform::AnchoredPosition() const {
    TakeObjectMove();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition = value;
    // The new value replaces any outside move not yet taken in; with written still set,
    // ApplyLayout would read that move back over it.
    written = false;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    TakeObjectMove();
    sizeDelta = value;
    ApplyLayout();
}

bool RectTransform::IsCanvasRoot() const {
    auto canvas = GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

Vector2 RectTransform::Size() const {
    if (IsCanvasRoot()) {
        return GetComponent<Canvas>()->Size();
    }
    // Recurses up through the parents. In a parent 800 wide, anchors 0 to 1 with sizeDelta -20
    // give 780; equal anchors leave just sizeDelta.
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

// The type is spelled engine::Rect because Rect alone names this method inside the class. Pivot
// (0, 1) and size 200 x 50 give x 0, y -50.
engine::Rect RectTransform::Rect() const {
    const Vector2 size = Size();
    const Vector2 origin = IsCanvasRoot() ? Vector2(0.5f) : pivot;
    return {-origin.x * size.x, -origin.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    TakeObjectMove();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Inverts Size: with a parent 800 wide and anchors 0.25 to 0.75 the span is 400, so asking for
    // 300 stores -100.
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
    ApplyLayout();
}

Vector2 RectTransform::ParentSize() const {
    const SceneObject* parent = Owner().ParentPtr();
    if (!parent) {
        return Vector2(0.0f);
    }
    if (auto rect = parent->GetComponent<RectTransform>()) {
        return rect->Size();
    }
    if (auto canvas = parent->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return canvas->Size();
    }
    return Vector2(0.0f);
}

Vector2 RectTransform::ParentPivot() const {
    const SceneObject* parent = Owner().ParentPtr();
    if (!parent) {
        return Vector2(0.0f);
    }
    // The canvas is tested before the RectTransform because a root canvas is measured from its
    // centre whatever its own pivot says, matching Rect.
    if (auto canvas = parent->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return Vector2(0.5f);
    }
    if (auto rect = parent->GetComponent<RectTransform>()) {
        return rect->pivot;
    }
    return Vector2(0.0f);
}

// Example: parent 800 x 600 with a centred pivot, anchors (0, 0) to (1, 0), own pivot 0.5. The
// span runs from (-400, -300) to (400, -300), so the reference is (0, -300).
Vector2 RectTransform::AnchorReference() const {
    const Vector2 parentSize = ParentSize();
    const Vector2 parentMin = -ParentPivot() * parentSize;
    const Vector2 spanMin = parentMin + anchorMin * parentSize;
    const Vector2 spanMax = parentMin + anchorMax * parentSize;
    return spanMin + (spanMax - spanMin) * pivot;
}

void RectTransform::TakeObjectMove() const {
    // Until the layout has written once, the object's position is no evidence of a move, and the
    // stored anchoredPosition wins.
    if (!written || IsCanvasRoot()) {
        return;
    }
    const Vector3 local = Owner().LocalPosition();
    if (local.x != lastWritten.x || local.y != lastWritten.y) {
        // With the reference at y -300, an object moved from -250 to -200 changes the anchored y
        // from 50 to 100.
        anchoredPosition = Vector2(local.x, local.y) - AnchorReference();
        lastWritten = Vector2(local.x, local.y);
    }
}

void RectTransform::ApplyLayout() const {
    if (IsCanvasRoot()) {
        GetComponent<Canvas>()->PlaceOnScreen();
        return;
    }
    // An outside move has to be taken in before the write below, which would otherwise erase it.
    TakeObjectMove();
    const Vector2 position = AnchorReference() + anchoredPosition;
    SceneObject& object = Owner();
    object.SetLocalPosition({position.x, position.y, object.LocalPosition().z});
    lastWritten = position;
    written = true;
}

void RectTransform::UpdateLayoutChain() const {
    std::vector<const RectTransform*> chain;
    const SceneObject* root = nullptr;
    for (const SceneObject* node = &Owner(); node; node = node->ParentPtr()) {
        if (auto canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
            root = node;
            // Stops before adding the root canvas's own rectangle, which PlaceOnScreen handles.
            // Without a canvas the chain reaches the top of the scene and is still laid out.
            break;
        }
        if (auto rect = node->GetComponent<RectTransform>()) {
            chain.push_back(rect.Get());
        }
    }
    if (root) {
        root->GetComponent<Canvas>()->PlaceOnScreen();
    }
    // The chain was gathered from this element upwards, so walking it backwards lays out the
    // outermost parent first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->ApplyLayout();
    }
}

engine::Rect RectTransform::ScreenRect() const {
    UpdateLayoutChain();
    const SceneObject& object = Owner();
    const Vector3 position = object.Position();
    const Vector3 scale = object.LossyScale();
    const engine::Rect local = Rect();
    // The object's position is the pivot on screen. At (400, 300) with scale 2, a local rectangle
    // (-50, -25, 100, 50) becomes (300, 250, 200, 100). Normalizing covers mirrored scales.
    return engine::Rect{position.x + local.x * scale.x, position.y + local.y * scale.y,
                        local.width * scale.x, local.height * scale.y}
        .Normalized();
}

bool RectTransform::HasRotation() const {
    return !IsIdentity(Owner().Rotation());
}

Matrix4 RectTransform::ScreenTransform() const {
    UpdateLayoutChain();
    const SceneObject& object = Owner();
    const Quaternion rotation = object.Rotation();
    if (IsIdentity(rotation)) {
        return Matrix4(1.0f);
    }
    const Vector3 pivotPoint = object.Position();
    const Matrix4 toPivot = glm::translate(Matrix4(1.0f), pivotPoint);
    const Matrix4 fromPivot = glm::translate(Matrix4(1.0f), -pivotPoint);
    // Applied right to left: the pivot moves to the origin, the rotation acts, and the pivot moves
    // back, so it stays fixed.
    return toPivot * glm::mat4_cast(rotation) * fromPivot;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    UpdateLayoutChain();
    const engine::Rect local = Rect();
    const Matrix4 toWorld = Owner().LocalToWorldMatrix();
    const Vector2 corners[4] = {local.Min(),
                                {local.x, local.y + local.height},
                                local.Max(),
                                {local.x + local.width, local.y}};
    std::array<Vector2, 4> result;
    for (int i = 0; i < 4; ++i) {
        const Vector4 world = toWorld * Vector4(corners[i], 0.0f, 1.0f);
        result[i] = Vector2(world.x, world.y);
    }
    return result;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    UpdateLayoutChain();
    // The screen looks straight down the z axis, so only the x-y part of the element's
    // plane matters: solve world.xy = M * (u, v, 0, 1) for u, v.
    const Matrix4 m = Owner().LocalToWorldMatrix();
    // glm indexes by column first, so a and b form the first row of the 2 x 2 system and m[3]
    // holds the translation.
    const float a = m[0][0];
    const float b = m[1][0];
    const float c = m[0][1];
    const float d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    const float px = screenPoint.x - m[3][0];
    const float py = screenPoint.y - m[3][1];
    // Cramer's rule. With scale 2 and the origin at (400, 300), point (420, 310) gives px 20, py
    // 10, det 4 and the local point (10, 5).
    localPoint = {(d * px - b * py) / det, (a * py - c * px) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    if (!HasRotation()) {
        return ScreenRect().Contains(screenPoint);
    }
    Vector2 local;
    // The short circuit keeps local from being read when the solve fails and leaves it unset.
    // Normalizing matters because Contains never matches a negative size.
    return ScreenPointToLocalPoint(screenPoint, local) && Rect().Normalized().Contains(local);
}

}  // namespace engine
