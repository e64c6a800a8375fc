/*
 * Turns an image component into at most one quad for the UI pass. AppendDrawItems starts from the
 * base item, takes texture and uv from the sprite, fits the rectangle to the sprite's shape if
 * asked, then applies the fill and drops an item that wouldn't show. The fit has to come before
 * the fill, because the fill must cut the area the sprite really covers.
 */
#include "engine/ui/UiImage.h"

#include "engine/assets/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The reference density: a sprite at 100 pixels per unit shows one texel per canvas unit.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

// Shrinks one side of rect to the sprite's ratio and shares out the freed space by the pivot. A
// 100 by 50 sprite in a 200 by 200 box with pivot 0.5 has ratio 2 against 1, so the height becomes
// 100 and y rises by 50. Empty sizes leave rect alone, which also keeps the divisions away from
// zero.
void PreserveAspect(Rect& rect, const Sprite& sprite, const Vector2& pivot) {
    if (sprite.rect.width <= 0.0f || sprite.rect.height <= 0.0f || rect.width <= 0.0f ||
        rect.height <= 0.0f) {
        return;
    }
    const float spriteRatio = sprite.rect.width / sprite.rect.height;
    const float rectRatio = rect.width / rect.height;
    if (rectRatio > spriteRatio) {
        const float oldWidth = rect.width;
        rect.width = rect.height * spriteRatio;
        rect.x += (oldWidth - rect.width) * pivot.x;
    } else {
        const float oldHeight = rect.height;
        rect.height = rect.width / spriteRatio;
        rect.y += (oldHeight - rect.height) * pivot.y;
    }
}

// Cuts rect and uv along one axis to the filled part.
void CutLinear(UiDrawItem& item, int axis, bool fromFarEnd, float amount) {
    // References into the item, so the changes below land in it directly, and rect and uv are cut
    // by the same share.
    float& start = axis == 0 ? item.rect.x : item.rect.y;
    float& length = axis == 0 ? item.rect.width : item.rect.height;
    float& uvStart = axis == 0 ? item.uv.x : item.uv.y;
    float& uvLength = axis == 0 ? item.uv.width : item.uv.height;
    if (fromFarEnd) {
        // The start moves before the length shrinks, since it needs the full length: x 10, width
        // 200 and amount 0.25 from the far end give start 160 and length 50.
        start += length * (1.0f - amount);
        uvStart += uvLength * (1.0f - amount);
    }
    length *= amount;
    uvLength *= amount;
}

}  // namespace

void UiImage::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("sprite", sprite);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
}

void UiImage::SetNativeSize() {
    auto rect = GetRectTransform();
    if (!sprite || !rect) {
        return;
    }
    // A sprite at 200 pixels per unit has density 2, so 64 texels become 32 canvas units. A
    // density of zero or less counts as 1.
    const float density =
        sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit / REFERENCE_PIXELS_PER_UNIT : 1.0f;
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(Vector2(sprite->rect.width, sprite->rect.height) / density);
}

void UiImage::AppendDrawItems(std::vector<UiDrawItem>& items, const UiDrawContext& context) const {
    UiDrawItem item = BaseItem(context);
    if (sprite) {
        item.texture = sprite->texture.get();
        const Vector2 uvMin = sprite->UvMin();
        item.uv = Rect::MinMax(uvMin, sprite->UvMax());
        if (preserveAspect) {
            auto rect = GetRectTransform();
            PreserveAspect(item.rect, *sprite, rect ? rect->Pivot() : Vector2(0.5f));
        }
    }
    if (type == Type::Filled) {
        const float amount = Math::Clamp01(fillAmount);
        if (amount <= 0.0f) {
            return;
        }
        switch (fillMethod) {
            case FillMethod::Horizontal:
                CutLinear(item, 0, fillOrigin == ORIGIN_RIGHT, amount);
                break;
            case FillMethod::Vertical:
                CutLinear(item, 1, fillOrigin == ORIGIN_TOP, amount);
                break;
            case FillMethod::Radial360:
                // A full circle needs no sector, so at 1 the item stays an ordinary quad.
                if (amount < 1.0f) {
                    item.radialFill = true;
                    item.fillAmount = amount;
                    item.fillOrigin = fillOrigin;
                    item.fillClockwise = fillClockwise;
                }
                break;
        }
    }
    if (item.color.a <= 0.0f || item.rect.width <= 0.0f || item.rect.height <= 0.0f) {
        return;
    }
    items.push_back(std::move(item));
}

}  // namespace engine
