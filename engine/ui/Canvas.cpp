/*
 * Turns a canvas's element tree into positions in canvas units and an ordered list of graphics to
 * draw. Work starts at the outermost canvas: it derives a scale from the screen, places its own
 * object, walks the elements that need layout, then gathers graphics together with the group state
 * above them. Results are kept in mutable members stamped with the hierarchy version, and with
 * sizes or scaler fields where those matter, so a repeated call mostly compares stamps. Layout
 * comes before the list is gathered, and a nested canvas hands both jobs to its root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneOrder.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

}  // namespace

// One branch of the layout pass. parentSize and parentPivot describe the object's rectangle
// (what its children's anchors measure); forced lays out every element below, otherwise
// only the elements marked and what hangs below them.
void Canvas::LayOutBelow(const SceneObject& object, const Vector2& parentSize,
                         const Vector2& parentPivot, bool forced, const Canvas* root,
                         const Vector2& rootSize) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        // Inactive elements are laid out too: they are ready when shown, and the canvas
        // keeps no flags for what it skipped.
        auto rect = child.GetComponent<RectTransform>();
        // An object without a rectangle still passes the walk on, since elements may hang below
        // it. They measure their anchors against a zero-sized parent, and forced carries through
        // unchanged.
        if (!rect) {
            LayOutBelow(child, Vector2(0.0f), Vector2(0.0f), forced, root, rootSize);
            continue;
        }
        const bool self = forced || rect->layoutDirty;
        if (forced) {
            // What the element's own look-up would find: below a root canvas, not one.
            rect->placementHierarchy = SceneObject::HierarchyVersion();
            rect->canvasRoot = false;
            rect->enclosingRoot = root;
        }
        if (self) {
            rect->WritePosition(rect->ReferenceIn(parentSize, parentPivot));
        }
        // An element that is only branchDirty keeps its stored size and serves as a path to the
        // marked one below. When the element itself was laid out, its children are forced, because
        // their anchors measure the size just stored. A clean element ends the walk here, so a
        // mark deep down is reached only if the elements above it carry branchDirty.
        if (self || rect->branchDirty) {
            const Vector2 size = self ? rect->StoreSize(parentSize, root, rootSize) : rect->Size();
            LayOutBelow(child, size, rect->pivot, self, root, rootSize);
        }
        rect->layoutDirty = false;
        rect->branchDirty = false;
    }
}

void Canvas::Visit(FieldVisitor& v) {
    v.Field("sortOrder", sortOrder);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("drawBehindScene", drawBehindScene);
}

void Canvas::Awake() {
    PlaceOnScreen();
}

void Canvas::LateUpdate() {
    if (IsRootCanvas()) {
        UpdateLayout();
    }
}

void Canvas::RefreshScale() const {
    const int width = Screen::Width();
    const int height = Screen::Height();
    // The scale depends on these four inputs alone; a new input needs its own stamp here, or
    // changes to it would go unnoticed.
    if (width == scaleScreenWidth && height == scaleScreenHeight &&
        referenceResolution == scaleReference && matchWidthOrHeight == scaleMatch) {
        return;
    }
    scaleScreenWidth = width;
    scaleScreenHeight = height;
    scaleReference = referenceResolution;
    scaleMatch = matchWidthOrHeight;
    const Vector2 screen = ScreenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        scaleFactor = 1.0f;
    } else {
        // Blending logarithms makes doubling and halving weigh the same. A 1080 x 2400 screen with
        // a 1080 x 1920 reference gives byWidth 0 and byHeight log2(1.25), about 0.32. Match 1
        // yields factor 1.25 and a canvas of 864 x 1920 units; match 0.5 yields about 1.12.
        const float byWidth = std::log2(screen.x / referenceResolution.x);
        const float byHeight = std::log2(screen.y / referenceResolution.y);
        const float match = Math::Clamp01(matchWidthOrHeight);
        scaleFactor = std::exp2(byWidth + (byHeight - byWidth) * match);
    }
    size = screen / scaleFactor;
}

float Canvas::ScaleFactor() const {
    RefreshScale();
    return scaleFactor;
}

Vector2 Canvas::Size() const {
    RefreshScale();
    return size;
}

bool Canvas::IsRootCanvas() const {
    const std::uint64_t version = SceneObject::HierarchyVersion();
    if (rootHierarchy == version) {
        return isRoot;
    }
    isRoot = true;
    // One canvas on any ancestor settles it, whether or not that component is enabled.
    for (const SceneObject* node = Owner().ParentPtr(); node; node = node->ParentPtr()) {
        if (node->GetComponent<Canvas>()) {
            isRoot = false;
            break;
        }
    }
    rootHierarchy = version;
    return isRoot;
}

const Canvas& Canvas::RootCanvas() const {
    if (IsRootCanvas()) {
        return *this;
    }
    const Canvas* root = this;
    // Goes on to the top instead of stopping at the first canvas found, since canvases may be
    // nested several deep.
    for (const SceneObject* node = Owner().ParentPtr(); node; node = node->ParentPtr()) {
        if (auto canvas = node->GetComponent<Canvas>()) {
            root = canvas.Get();
        }
    }
    return *root;
}

void Canvas::PlaceOnScreen() const {
    if (!IsRootCanvas()) {
        return;
    }
    SceneObject& object = Owner();
    const Vector2 screen = ScreenSize();
    object.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    object.SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    const float factor = ScaleFactor();
    const Vector3 parentScale = object.ParentPtr() ? object.ParentPtr()->LossyScale() : Vector3(1);
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // Dividing by the parent's world scale cancels it: factor 1.25 under a parent scaled by 2
    // gives a local scale of 0.625. An axis the parent has flattened to 0 gets 0 instead of a
    // division by zero.
    object.SetLocalScale({divide(factor, parentScale.x), divide(factor, parentScale.y),
                          divide(factor, parentScale.z)});
}

bool Canvas::IsLaidOut() const {
    const Canvas& root = RootCanvas();
    return !root.branchDirty && root.laidHierarchy == SceneObject::HierarchyVersion() &&
           root.laidSize == root.Size();
}

void Canvas::LayOut() const {
    const std::uint64_t version = SceneObject::HierarchyVersion();
    const Vector2 canvasSize = Size();
    // A new hierarchy or canvas size can move any element, so the dirty flags are not enough and
    // everything is laid out.
    const bool forced = laidHierarchy != version || laidSize != canvasSize;
    if (!forced && !branchDirty) {
        return;
    }
    const SceneObject& object = Owner();
    // The walk starts at the children, so the canvas object's own rectangle has to be filled in
    // here, with the stamps that mark its size as current.
    if (auto own = object.GetComponent<RectTransform>()) {
        // The canvas's own rectangle is the canvas.
        own->cachedSize = canvasSize;
        own->sizeEpoch = RectTransform::layoutEpoch;
        own->sizeHierarchy = version;
        own->sizeRoot = this;
        own->sizeRootSize = canvasSize;
    }
    // The pivot of one half matches PlaceOnScreen, which puts the object's origin at the screen
    // centre.
    LayOutBelow(object, canvasSize, Vector2(0.5f), forced, this, canvasSize);
    laidHierarchy = version;
    laidSize = canvasSize;
    branchDirty = false;
}

void Canvas::UpdateLayout() const {
    const Canvas& root = RootCanvas();
    root.PlaceOnScreen();
    root.LayOut();
}

void Canvas::RefreshGraphics() const {
    const std::uint64_t version = SceneObject::HierarchyVersion();
    if (graphicsHierarchy == version) {
        return;
    }
    groupNodes.clear();
    graphicSlots.clear();
    struct Walk {
        const Canvas& canvas;
        // The group is passed by value, so a group found on an object covers its own graphics and
        // its descendants but not its siblings. The top object's group is skipped here because
        // DrawnGraphics starts from that object's state.
        void Visit(const SceneObject& object, int group, bool top) {
            if (!top) {
                for (size_t i = 0; i < object.ComponentCount(); ++i) {
                    if (ComponentAs<CanvasGroup>(&object.ComponentAt(i))) {
                        canvas.groupNodes.push_back({&object, group});
                        group = static_cast<int>(canvas.groupNodes.size()) - 1;
                        break;
                    }
                }
            }
            for (size_t i = 0; i < object.ComponentCount(); ++i) {
                if (auto* graphic = ComponentAs<Graphic>(&object.ComponentAt(i))) {
                    canvas.graphicSlots.push_back({graphic, group});
                }
            }
            for (size_t i = 0; i < object.ChildCount(); ++i) {
                const SceneObject& child = object.Child(i);
                if (child.ActiveSelf()) {
                    Visit(child, group, false);
                }
            }
        }
    };
    Walk{*this}.Visit(Owner(), -1, true);
    graphicsHierarchy = version;
}

const std::vector<UiGraphicEntry>& Canvas::DrawnGraphics() const {
    const Canvas& root = RootCanvas();
    if (&root != this) {
        return root.DrawnGraphics();
    }
    entries.clear();
    const SceneObject& object = Owner();
    if (!object.ActiveInHierarchy()) {
        return entries;
    }
    UpdateLayout();
    RefreshGraphics();
    const CanvasGroupState top = CanvasGroupState::For(object);
    groupStates.resize(groupNodes.size());
    // Nodes were recorded parents first, so each parent index is smaller than its child's and one
    // forward pass resolves them all. The resize beforehand keeps the reference to the parent's
    // state valid.
    for (size_t i = 0; i < groupNodes.size(); ++i) {
        const GroupNode& node = groupNodes[i];
        const CanvasGroupState& above =
            node.parent < 0 ? top : groupStates[static_cast<size_t>(node.parent)];
        groupStates[i] = above.Below(*node.object);
    }
    for (const GraphicSlot& slot : graphicSlots) {
        // Tested on every call because the kept slots include disabled graphics.
        if (slot.graphic->IsActiveAndEnabled()) {
            entries.push_back({slot.graphic,
                               slot.group < 0 ? top : groupStates[static_cast<size_t>(slot.group)],
                               sortOrder});
        }
    }
    return entries;
}

Canvas::Canvas() {
    InstanceRegistry<Canvas>::Add(this);
}

Canvas::~Canvas() {
    InstanceRegistry<Canvas>::Remove(this);
}

const std::vector<const Canvas*>& Canvas::RootCanvasesInDrawOrder() {
    struct Ranked {
        const Canvas* canvas;
        int sortOrder;
        std::vector<size_t> key;
    };
    // Kept between calls: the order changes only with the hierarchy or a sort order.
    static std::vector<Ranked> ranked;
    static std::vector<const Canvas*> result;
    static std::uint64_t rankedHierarchy = UINT64_MAX;
    static size_t rankedRegistrySize = 0;
    const std::uint64_t version = SceneObject::HierarchyVersion();
    const size_t registrySize = InstanceRegistry<Canvas>::All().size();
    bool fresh = rankedHierarchy == version && rankedRegistrySize == registrySize;
    // Sort orders are plain fields that leave the hierarchy version alone, so each is compared
    // with the value it was ranked by.
    for (size_t i = 0; fresh && i < ranked.size(); ++i) {
        fresh = ranked[i].canvas->sortOrder == ranked[i].sortOrder;
    }
    if (fresh) {
        return result;
    }
    ranked.clear();
    for (const Canvas* canvas : InstanceRegistry<Canvas>::All()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            if (auto key = SceneOrderKey(*canvas); !key.empty()) {
                ranked.push_back({canvas, canvas->sortOrder, std::move(key)});
            }
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Equal sort orders fall back to the scene key, compared element by element: {0, 2} comes
        // before {1}.
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.key < b.key;
    });
    result.clear();
    for (const Ranked& entry : ranked) {
        result.push_back(entry.canvas);
    }
    rankedHierarchy = version;
    rankedRegistrySize = registrySize;
    return result;
}

}  // namespace engine
