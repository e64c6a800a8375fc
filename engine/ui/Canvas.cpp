/*
 * Places root canvases on the screen, lays out the UI below them and ranks them for drawing. Once
 * a frame LateUpdate on a root calls UpdateLayout, which puts the canvas object at the screen
 * centre with ScaleFactor as its world scale, then walks the tree and has each RectTransform apply
 * its layout. A nested canvas does not place itself; asked for a layout, it climbs to the
 * outermost canvas and starts there. RootCanvasesInDrawOrder works from the registry that the
 * constructor and destructor maintain.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneOrder.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Works from the top down, so a parent's layout is applied before its children's. An inactive
// child drops out with its whole subtree, while an active one without a RectTransform is still
// searched for elements further down.
void LayOutChildren(const SceneObject& object) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        if (!child.ActiveSelf()) {
            continue;
        }
        if (auto rect = child.GetComponent<RectTransform>()) {
            rect->ApplyLayout();
        }
        LayOutChildren(child);
    }
}

}  // namespace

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

float Canvas::ScaleFactor() const {
    const Vector2 screen = ScreenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Blending the logarithms makes doubling and halving weigh the same. With a reference of 1080
    // x 1920 on a 2160 x 1920 screen, byWidth is 1 and byHeight is 0, so a match of 0.5 gives
    // 2^0.5, about 1.41, and a match of 1 gives exactly 1.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float match = Math::Clamp01(matchWidthOrHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* node = Owner().ParentPtr(); node; node = node->ParentPtr()) {
        if (node->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

// The climb does not stop at the first canvas found: each higher one replaces it, so the outermost
// wins.
const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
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
    // Dividing by the parent's world scale cancels it out: a factor of 2 under a parent scaled by
    // 4 needs a local scale of 0.5. A parent axis of zero gives 0 instead of a division by zero.
    const Vector3 parentScale = object.ParentPtr() ? object.ParentPtr()->LossyScale() : Vector3(1);
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    object.SetLocalScale({divide(factor, parentScale.x), divide(factor, parentScale.y),
                          divide(factor, parentScale.z)});
}

void Canvas::UpdateLayout() const {
    const Canvas& root = RootCanvas();
    root.PlaceOnScreen();
    LayOutChildren(root.Owner());
}

Canvas::Canvas() {
    InstanceRegistry<Canvas>::Add(this);
}

Canvas::~Canvas() {
    InstanceRegistry<Canvas>::Remove(this);
}

std::vector<const Canvas*> Canvas::RootCanvasesInDrawOrder() {
    struct Ranked {
        const Canvas* canvas;
        std::vector<size_t> key;
    };
    std::vector<Ranked> found;
    for (const Canvas* canvas : InstanceRegistry<Canvas>::All()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            // A canvas with an empty order key is left out of the result. Keys compare element by
            // element, so among equal sortOrders {0, 2} comes before {0, 2, 1}, and that before
            // {1}.
            if (auto key = SceneOrderKey(*canvas); !key.empty()) {
                found.push_back({canvas, std::move(key)});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Ranked& a, const Ranked& b) {
        return a.canvas->sortOrder != b.canvas->sortOrder
                   ? a.canvas->sortOrder < b.canvas->sortOrder
                   : a.key < b.key;
    });
    std::vector<const Canvas*> result;
    result.reserve(found.size());
    for (const Ranked& ranked : found) {
        result.push_back(ranked.canvas);
    }
    return result;
}

}  // namespace engine
