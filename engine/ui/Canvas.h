#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class SceneObject;

// A graphic met on the walk of a canvas, with the canvas-group state at its object.
struct UiGraphicEntry {
    Graphic* graphic = nullptr;
    CanvasGroupState group;
    int canvasSortOrder = 0;
};

// The root of a UI tree, drawn over the whole screen after the 3D scene. It scales with
// the screen (Screen::Width/Height) like a reference-resolution scaler: with the default match of 1
// the scale factor is screen height / reference height, so a 1080 x 1920 layout keeps its look on
// any portrait screen. The canvas places its own scene object at the screen centre with
// that scale, so the world position of any element below is its point in screen pixels.
//
// Canvases are drawn by ascending sortOrder (equal orders in scene order); inside one,
// later siblings draw on top. A canvas below another canvas is not a root: it lays out
// and draws as an ordinary element of the outer one.
//
// A root canvas with drawBehindScene is a backdrop instead: it draws right after the frame
// is cleared and before the cameras, so meshes cover it (cameras that clear their colour
// paint over it; give them a depth-only clear). Camera pictures include backdrops too.
// Pointer hits still see its graphics, so backdrop images usually turn raycastTarget off.
class Canvas : public Component {
    PW_COMPONENT(Canvas)
  public:
    int sortOrder = 0;
    // A side of 0 or less: one canvas unit is one screen pixel, whatever the screen.
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height, values between blend them (logarithmically).
    float matchWidthOrHeight = 1.0f;
    bool drawBehindScene = false;

    Canvas();
    ~Canvas() override;

    void Visit(FieldVisitor& v) override;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units (screen size / scale factor).
    Vector2 Size() const;
    bool IsRootCanvas() const;
    // The outermost canvas at or above this object (this one when it is a root).
    const Canvas& RootCanvas() const;

    // Places the canvas object and writes the local position of the elements below from
    // their anchors, only where something changed since the last time (a setter, the
    // hierarchy, the canvas size). Drawing and pointer hits do this themselves; it also runs
    // every frame.
    void UpdateLayout() const;
    // Places only the canvas object on the screen.
    void PlaceOnScreen() const;
    // Whether the root canvas above has nothing left to lay out.
    bool IsLaidOut() const;

    // The graphics the root canvas draws (active object, enabled component) in draw order:
    // depth first, an object's graphics before its children, children in sibling order,
    // with their canvas-group state now. Lays the canvas out first. The list is the canvas's
    // own and lasts until the next call.
    const std::vector<UiGraphicEntry>& DrawnGraphics() const;

    // Root canvases on active objects with the component enabled, in draw order. The list is
    // kept between calls and made again when the hierarchy or a sort order changes.
    static const std::vector<const Canvas*>& RootCanvasesInDrawOrder();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    friend class RectTransform;

    struct GroupNode {
        const SceneObject* object = nullptr;
        int parent = -1;  // the nearest group node above, -1 for the canvas's own state
    };
    struct GraphicSlot {
        Graphic* graphic = nullptr;
        int group = -1;
    };

    void LayOut() const;
    // One branch of the layout pass (see Canvas.cpp).
    static void LayOutBelow(const SceneObject& object, const Vector2& parentSize,
                            const Vector2& parentPivot, bool forced, const Canvas* root,
                            const Vector2& rootSize);
    void RefreshGraphics() const;
    void RefreshScale() const;

    // The scale and size, kept for the screen size and scaler fields they were made for.
    mutable int scaleScreenWidth = -1;
    mutable int scaleScreenHeight = -1;
    mutable Vector2 scaleReference{0.0f};
    mutable float scaleMatch = -1.0f;
    mutable float scaleFactor = 1.0f;
    mutable Vector2 size{0.0f};

    mutable std::uint64_t rootHierarchy = UINT64_MAX;
    mutable bool isRoot = true;

    // The last layout pass: for which hierarchy and size, and whether an element below has
    // changed since (its own flags say where).
    mutable std::uint64_t laidHierarchy = UINT64_MAX;
    mutable Vector2 laidSize{-1.0f};
    mutable bool branchDirty = true;

    // What the canvas draws, kept for the hierarchy it was found in; the entries are refilled
    // on every call (group alphas and flags are plain fields that may change at any time).
    mutable std::uint64_t graphicsHierarchy = UINT64_MAX;
    mutable std::vector<GroupNode> groupNodes;
    mutable std::vector<GraphicSlot> graphicSlots;
    mutable std::vector<CanvasGroupState> groupStates;
    mutable std::vector<UiGraphicEntry> entries;
};

}  // namespace engine
