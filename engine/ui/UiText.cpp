/*
 * Produces the text item for the UI pass and measures text blocks. Sizes come from one replaceable
 * measure function shared by all texts, or from a built-in estimate while none is installed.
 * PreferredSize measures at the authored font size, while TextScreenRect and AppendDrawItems first
 * multiply that size by the element's scale to get screen pixels.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/FontAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float ESTIMATED_ADVANCE_EM = 0.6f;
constexpr float ESTIMATED_LINE_EM = 1.17f;

// The slot is created empty on first use, so a measure can be installed at any point of start-up;
// Measure takes an empty slot as a call for the estimate.
TextMeasureFunction& MeasureSlot() {
    static TextMeasureFunction measure;
    return measure;
}

// Pixels per canvas unit along y for this element (canvas scale and every local scale).
float PixelScale(const SceneObject& object) {
    // The absolute value keeps the size positive for an element mirrored by a negative scale.
    return std::abs(object.LossyScale().y);
}

}  // namespace

void UiText::Visit(FieldVisitor& v) {
    Graphic::Visit(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
}

void UiText::SetMeasureFunction(TextMeasureFunction measure) {
    MeasureSlot() = std::move(measure);
}

// The widest line sets the width: "ab\ncde" at 10 pixels has 3 code points at most and 2 lines,
// giving 18 by 23.4. Empty text still counts as one line high with no width.
Vector2 UiText::EstimateSize(std::string_view utf8, float pixelSize) {
    int lines = 1;
    int column = 0;
    int widest = 0;
    for (unsigned char c : utf8) {
        if (c == '\n') {
            ++lines;
            column = 0;
        } else if ((c & 0xC0) != 0x80) {  // count code points, not continuation bytes
            widest = std::max(widest, ++column);
        }
    }
    return {static_cast<float>(widest) * ESTIMATED_ADVANCE_EM * pixelSize,
            static_cast<float>(lines) * ESTIMATED_LINE_EM * pixelSize};
}

Vector2 UiText::Measure(std::string_view utf8, const FontAsset* font, float pixelSize) {
    const TextMeasureFunction& measure = MeasureSlot();
    return measure ? measure(utf8, font, pixelSize) : EstimateSize(utf8, pixelSize);
}

Vector2 UiText::PreferredSize() const {
    return Measure(text, font.get(), static_cast<float>(fontSize));
}

Rect UiText::TextScreenRect() const {
    auto rect = GetRectTransform();
    if (!rect) {
        return {};
    }
    const Rect box = rect->ScreenRect();
    const float pixelSize = static_cast<float>(fontSize) * PixelScale(Owner());
    return AlignInRect(box, Measure(text, font.get(), pixelSize), alignment);
}

void UiText::AppendDrawItems(std::vector<UiDrawItem>& items, const UiDrawContext& context) const {
    if (text.empty() || fontSize <= 0) {
        return;
    }
    UiDrawItem item = BaseItem(context);
    if (item.color.a <= 0.0f) {
        return;
    }
    item.kind = UiDrawItem::Kind::Text;
    item.text = text;
    item.fontSize = static_cast<float>(fontSize) * PixelScale(Owner());
    item.font = font.get();
    item.alignment = alignment;
    // Checked again after scaling, because an element scaled to zero along y has no size even when
    // its authored font size is positive.
    if (item.fontSize <= 0.0f) {
        return;
    }
    items.push_back(std::move(item));
}

}  // namespace engine
