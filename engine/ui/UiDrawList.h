#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Canvas;
class FontAsset;
class Graphic;
class Material;
class Texture;

// One thing the UI pass draws. Plain data for the renderer; the pointers are borrowed and
// stay valid until the scene changes (use the list within the frame it was built in).
struct UiDrawItem {
    enum class Kind { Quad, Text };

    Kind kind = Kind::Quad;
    // Screen pixels, origin bottom left, every scale applied, rotation left out.
    Rect rect;
    // Turns rect's corners to where the element really is (rotation about its pivot);
    // identity for elements that are not rotated.
    Matrix4 transform{1.0f};
    // The graphic's colour times its selectable tint times the canvas-group alpha.
    Color color = Color::White();
    // The element that made the item, as a key for per-element caches.
    const Graphic* source = nullptr;
    int canvasSortOrder = 0;

    // Quad: a texture (null: plain colour) and the part of it to show, in 0..1 with v up.
    // Horizontal and vertical fills are already cut into rect and uv.
    const Texture* texture = nullptr;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    const Material* material = nullptr;
    // Radial fills are left to the renderer: the sector of fillAmount x 360 degrees that
    // starts at fillOrigin (0 bottom, 1 right, 2 top, 3 left) around the centre of rect.
    bool radialFill = false;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Text: UTF-8, '\n' breaks lines; fontSize in screen pixels; font null means the
    // default font. Lines are placed inside rect by alignment (see AlignInRect).
    std::string text;
    float fontSize = 0.0f;
    const FontAsset* font = nullptr;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
};

// The items of one root canvas in draw order (later items on top). Lays the canvas out
// first. Invisible items (alpha 0, empty rectangles, empty texts, fill 0) are left out.
UiDrawList BuildUiDrawList(const Canvas& canvas);
// Every root canvas, by sort order.
UiDrawList BuildUiDrawList();
void AppendUiDrawList(const Canvas& canvas, UiDrawList& list);

}  // namespace engine
