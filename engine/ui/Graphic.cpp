/*
 * Gives a drawable UI component its rectangle, hit area and base draw item. Drawing and hit
 * testing both go through the RectTransform on the same object, which Awake adds if absent.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Visit(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
    v.Field("material", material);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) {
        Owner().AddComponent<RectTransform>();
    }
}

Handle<RectTransform> Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

const Canvas* Graphic::GetCanvas() const {
    const Canvas* root = nullptr;
    for (const SceneObject* node = &Owner(); node; node = node->ParentPtr()) {
        if (auto canvas = node->GetComponent<Canvas>()) {
            // There is no break: a canvas higher up overwrites a nested one, so the outermost
            // wins.
            root = canvas.Get();
        }
    }
    return root;
}

bool Graphic::HitTest(const Vector2& screenPoint) const {
    auto rect = GetRectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

UiDrawItem Graphic::BaseItem(const UiDrawContext& context) const {
    UiDrawItem item;
    if (auto rect = GetRectTransform()) {
        item.rect = rect->ScreenRect();
        item.transform = rect->ScreenTransform();
    }
    Color drawn = DrawColor();
    // Group alpha multiplies in last: colour alpha 0.8, renderer alpha 0.5 and group alpha 0.5
    // give 0.2.
    drawn.a *= context.group.alpha;
    item.color = drawn;
    item.source = this;
    item.canvasSortOrder = context.canvasSortOrder;
    item.material = material.get();
    return item;
}

}  // namespace engine
