/*
 * Works out the size and place of UI elements and answers questions about them in screen pixels.
 * Size follows from the parent's size, the anchors and sizeDelta; position is an anchor reference
 * point plus anchoredPosition, written to the scene object's local x and y. The object may also be
 * moved directly, so TakeObjectMove folds such a move back into anchoredPosition, and it must run
 * before the reference point changes. Sizes and the enclosing canvas are kept until a counter
 * shows a change, and screen queries first bring the chain of parents up to date.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// q and -q are the same rotation, so a w near -1 counts too. In a unit quaternion, a w of 1 or -1
// leaves nothing for x, y and z.
bool IsIdentity(const Quaternion& q) {
    return std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}

}  // namespace

void RectTransform::Visit(FieldVisitor& v) {
    // When the fields are written out, a move made on the object is taken in first, so that
    // anchoredPosition tells where the object really is.
    if (!v.IsReading()) {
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
        referenceKnown = false;
        MarkShapeChanged();
    }
}

void RectTransform::Awake() {
    Owner().MarkUiElement();
    LayOutChain();
}

void RectTransform::OnEnable() {
    LayOutChain();
}

void RectTransform::OnBeforeParentChange() {
    // Moves made under the old parent count against it; what the reparenting does to the
    // local position counts against the new one.
    TakeObjectMove();
    // The kept reference belongs to the old parent. Without it, TakeObjectMove works out a new one
    // from the parent it finds.
    referenceKnown = false;
}

void RectTransform::RefreshPlacement() const {
    const std::uint64_t version = SceneObject::HierarchyVersion();
    if (placementHierarchy == version) {
        return;
    }
    auto own = GetComponent<Canvas>();
    canvasRoot = own && own->IsRootCanvas();
    enclosingRoot = nullptr;
    // The walk starts at the owner, so an element on the root canvas's own object has that canvas
    // as its enclosing root.
    for (const SceneObject* node = &Owner(); node; node = node->ParentPtr()) {
        if (auto canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
            enclosingRoot = canvas.Get();
            break;
        }
    }
    placementHierarchy = version;
}

bool RectTransform::IsCanvasRoot() const {
    RefreshPlacement();
    return canvasRoot;
}

const Canvas* RectTransform::EnclosingRootCanvas() const {
    RefreshPlacement();
    return enclosingRoot;
}

// Must run while the fields still hold their old values, which is why the setters call it before
// assigning.
void RectTransform::BeforeShapeChange() const {
    TakeObjectMove();
    // The children's anchor points move: their own moves so far are taken in against the
    // old points, later ones against the new.
    struct Below {
        static void Adopt(const SceneObject& object) {
            for (size_t i = 0; i < object.ChildCount(); ++i) {
                const SceneObject& child = object.Child(i);
                if (auto rect = child.GetComponent<RectTransform>()) {
                    rect->TakeObjectMove();
                    rect->referenceKnown = false;
                }
                // Goes on to all descendants: a stretched child changes size along with this
                // element, which moves the anchor points of its own children.
                Adopt(child);
            }
        }
    };
    Below::Adopt(Owner());
}

void RectTransform::MarkShapeChanged() const {
    ++layoutEpoch;
    // An element already marked has told those above it, so the climb is skipped.
    if (layoutDirty || !HasOwner()) {
        layoutDirty = true;
        return;
    }
    layoutDirty = true;
    // Every element above, up to the canvas, learns that something below it changed.
    for (const SceneObject* node = Owner().ParentPtr(); node; node = node->ParentPtr()) {
        if (auto canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
            canvas->branchDirty = true;
            return;
        }
        if (auto rect = node->GetComponent<RectTransform>()) {
            // What lies above a marked element is taken to be marked already, so the climb can end
            // here. Code that clears these flags has to keep that true.
            if (rect->branchDirty || rect->layoutDirty) {
                return;
            }
            rect->branchDirty = true;
        }
    }
}

// The setters for anchorMax, pivot and sizeDelta keep the same order: take in moves, assign, mark,
// place. An equal value marks nothing but still places the element.
void RectTransform::SetAnchorMin(const Vector2& value) {
    if (value == anchorMin) {
        ApplyLayout();
        return;
    }
    BeforeShapeChange();
    anchorMin = value;
    MarkShapeChanged();
    ApplyLayout();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    if (value == anchorMax) {
        ApplyLayout();
        return;
    }
    BeforeShapeChange();
    anchorMax = value;
    MarkShapeChanged();
    ApplyLayout();
}

void RectTransform::SetPivot(const Vector2& value) {
    if (value == pivot) {
        ApplyLayout();
        return;
    }
    BeforeShapeChange();
    pivot = value;
    MarkShapeChanged();
    ApplyLayout();
}

Vector2 RectTransform::AnchoredPosition() const {
    TakeObjectMove();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition = value;
    // Drops any object move not yet taken in; otherwise TakeObjectMove, called by ApplyLayout,
    // could replace the new value with the object's position.
    written = false;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    if (value == sizeDelta) {
        ApplyLayout();
        return;
    }
    BeforeShapeChange();
    sizeDelta = value;
    MarkShapeChanged();
    ApplyLayout();
}

Vector2 RectTransform::Size() const {
    const std::uint64_t version = SceneObject::HierarchyVersion();
    // The version is tested before sizeRoot is followed, so a pointer found under an older
    // hierarchy is not used. Comparing the canvas's size as well outdates the result when the
    // canvas is resized and neither counter moves.
    if (sizeEpoch == layoutEpoch && sizeHierarchy == version &&
        (!sizeRoot || sizeRoot->Size() == sizeRootSize)) {
        return cachedSize;
    }
    const Canvas* root = EnclosingRootCanvas();
    const Vector2 rootSize = root ? root->Size() : Vector2(0.0f);
    // Can be read directly because EnclosingRootCanvas has just refreshed it.
    if (canvasRoot) {
        cachedSize = rootSize;
        sizeEpoch = layoutEpoch;
        sizeHierarchy = version;
        sizeRoot = root;
        sizeRootSize = rootSize;
        return cachedSize;
    }
    return StoreSize(ParentSize(), root, rootSize);
}

Vector2 RectTransform::StoreSize(const Vector2& parentSize, const Canvas* root,
                                 const Vector2& rootSize) const {
    // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give 780. With equal anchors
    // the parent drops out and sizeDelta is the size.
    cachedSize = parentSize * (anchorMax - anchorMin) + sizeDelta;
    sizeEpoch = layoutEpoch;
    sizeHierarchy = SceneObject::HierarchyVersion();
    sizeRoot = root;
    sizeRootSize = rootSize;
    return cachedSize;
}

engine::Rect RectTransform::Rect() const {
    const Vector2 size = Size();
    // The rectangle is relative to the pivot: 100 x 40 with pivot (0, 0.5) starts at x 0, y -20. A
    // root canvas is centred whatever its pivot field says.
    const Vector2 origin = IsCanvasRoot() ? Vector2(0.5f) : pivot;
    return {-origin.x * size.x, -origin.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 value = sizeDelta;
    // The formula in StoreSize solved for sizeDelta: for 500 in a parent 800 wide with anchors
    // 0.25 and 0.75, it is 500 - 400 = 100.
    value[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
    SetSizeDelta(value);
}

Vector2 RectTransform::ParentSize() const {
    const SceneObject* parent = Owner().ParentPtr();
    if (!parent) {
        return Vector2(0.0f);
    }
    // Size climbs through the parents in turn. A parent with neither a RectTransform nor a root
    // canvas counts as size zero, so anchors have no effect under it.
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
    // The canvas is asked before the RectTransform, the reverse of ParentSize, because a root
    // canvas ignores its pivot field. This has to agree with the origin used in Rect.
    if (auto canvas = parent->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return Vector2(0.5f);
    }
    if (auto rect = parent->GetComponent<RectTransform>()) {
        return rect->pivot;
    }
    return Vector2(0.0f);
}

// The result is in the parent's local space, where the parent's pivot is the origin. A parent 200
// wide with pivot 0.5 spans -100 to 100; anchors 0 and 1 with an own pivot of 0.25 give -50.
Vector2 RectTransform::ReferenceIn(const Vector2& parentSize, const Vector2& parentPivot) const {
    const Vector2 parentMin = -parentPivot * parentSize;
    const Vector2 spanMin = parentMin + anchorMin * parentSize;
    const Vector2 spanMax = parentMin + anchorMax * parentSize;
    return spanMin + (spanMax - spanMin) * pivot;
}

Vector2 RectTransform::AnchorReference() const {
    return ReferenceIn(ParentSize(), ParentPivot());
}

void RectTransform::TakeObjectMove() const {
    // Before the first write there is nothing to compare with, and a root canvas is placed by the
    // canvas itself.
    if (!written || IsCanvasRoot()) {
        return;
    }
    const Vector3 local = Owner().LocalPosition();
    if (local.x != lastWritten.x || local.y != lastWritten.y) {
        // The move is measured from the reference of the last write. With reference 50 and
        // anchoredPosition 10, x was written as 60; an object now at 75 gets an anchoredPosition
        // of 25.
        const Vector2 reference = referenceKnown ? lastReference : AnchorReference();
        anchoredPosition = Vector2(local.x, local.y) - reference;
        lastWritten = Vector2(local.x, local.y);
    }
}

void RectTransform::WritePosition(const Vector2& reference) const {
    // The write below would overwrite a move that had not been taken in.
    TakeObjectMove();
    const Vector2 position = reference + anchoredPosition;
    SceneObject& object = Owner();
    object.SetLocalPosition({position.x, position.y, object.LocalPosition().z});
    lastWritten = position;
    lastReference = reference;
    written = true;
    referenceKnown = true;
}

// Places this element alone. Its children keep their local positions until they are laid out
// themselves.
void RectTransform::ApplyLayout() const {
    if (IsCanvasRoot()) {
        GetComponent<Canvas>()->PlaceOnScreen();
        return;
    }
    TakeObjectMove();
    WritePosition(AnchorReference());
}

void RectTransform::LayOutChain() const {
    // Outermost first, without a list: each call lays out its parents before itself.
    struct Chain {
        static void Up(const SceneObject* node) {
            if (!node) {
                return;
            }
            if (auto canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
                canvas->PlaceOnScreen();
                return;
            }
            Up(node->ParentPtr());
            if (auto rect = node->GetComponent<RectTransform>()) {
                rect->ApplyLayout();
            }
        }
    };
    Chain::Up(&Owner());
}

void RectTransform::UpdateLayoutChain() const {
    // With no root canvas above there is no layout state to ask, so the chain is laid out on every
    // query.
    if (const Canvas* root = EnclosingRootCanvas(); root && root->IsLaidOut()) {
        return;
    }
    LayOutChain();
}

engine::Rect RectTransform::ScreenRect() const {
    UpdateLayoutChain();
    const SceneObject& object = Owner();
    const Vector3 position = object.Position();
    const Vector3 scale = object.LossyScale();
    // Rotation is left out, so this is exact only for unturned elements. A negative scale gives a
    // negative size: position 100, local x -25, width 50 and scale -1 give 125 and -50, which
    // Normalized turns into 75 to 125.
    const engine::Rect local = Rect();
    return engine::Rect{position.x + local.x * scale.x, position.y + local.y * scale.y,
                        local.width * scale.x, local.height * scale.y}
        .Normalized();
}

bool RectTransform::HasRotation() const {
    // Nearly every element and its parents are unturned: then the product is exactly the
    // identity, and no quaternion needs multiplying.
    bool unturned = true;
    for (const SceneObject* node = &Owner(); node && unturned; node = node->ParentPtr()) {
        const Quaternion q = node->LocalRotation();
        unturned = q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
    }
    // Turns along the chain can cancel out, such as 30 degrees on the parent and -30 on the child,
    // so the combined rotation decides.
    return !unturned && !IsIdentity(Owner().Rotation());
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
    // Applied from right to left: the pivot goes to the origin, the turn is made, and the pivot
    // goes back.
    return toPivot * glm::mat4_cast(rotation) * fromPivot;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    UpdateLayoutChain();
    const engine::Rect local = Rect();
    const Matrix4 toWorld = Owner().LocalToWorldMatrix();
    // The order is lower left, upper left, upper right, lower right in local space; mirroring or
    // turning does not reorder them.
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
    // The matrix is indexed by column, then row, and column 3 holds the position.
    const float a = m[0][0];
    const float b = m[1][0];
    const float c = m[0][1];
    const float d = m[1][1];
    const float det = a * d - b * c;
    // Zero when the element is scaled flat or turned edge-on, where no single local point fits.
    // localPoint is then left untouched.
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    const float px = screenPoint.x - m[3][0];
    const float py = screenPoint.y - m[3][1];
    // With scale 2 and position (100, 50), the point (110, 70) leaves px 10, py 20 and det 4,
    // giving (5, 10).
    localPoint = {(d * px - b * py) / det, (a * py - c * px) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    if (!HasRotation()) {
        return ScreenRect().Contains(screenPoint);
    }
    Vector2 local;
    // A turned element is tested in its own space, where its rectangle is upright again.
    // Normalized is needed because Contains finds nothing in a negative size.
    return ScreenPointToLocalPoint(screenPoint, local) && Rect().Normalized().Contains(local);
}

}  // namespace engine
