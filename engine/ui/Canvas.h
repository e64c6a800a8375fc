#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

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

    // Places the canvas object and writes the local position of every element below from
    // its anchors. Drawing and pointer hits do this themselves; it also runs every frame.
    void UpdateLayout() const;
    // Places only the canvas object on the screen.
    void PlaceOnScreen() const;

    // Root canvases on active objects with the component enabled, in draw order.
    static std::vector<const Canvas*> RootCanvasesInDrawOrder();

  protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace engine
