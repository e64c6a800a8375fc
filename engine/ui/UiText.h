#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class FontAsset;

// Measures UTF-8 text: the size in pixels of the block the renderer draws for it at a
// pixel size (null font: the default one). The renderer installs the real one.
using TextMeasureFunction =
    std::function<Vector2(std::string_view utf8, const FontAsset* font, float pixelSize)>;

// A block of UTF-8 text ('\n' breaks lines) placed inside the element's rectangle by its
// alignment. Pointer hits use the whole rectangle, like every graphic.
class UiText : public Graphic {
    PW_COMPONENT(UiText)
  public:
    std::string text;
    std::shared_ptr<FontAsset> font;  // null: the default font
    int fontSize = 14;                // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;

    void Visit(FieldVisitor& v) override;

    // The size the text needs, in canvas units.
    Vector2 PreferredSize() const;
    // Where the text block lands on the screen, in pixels (rotation left out).
    Rect TextScreenRect() const;

    void AppendDrawItems(std::vector<UiDrawItem>& items,
                         const UiDrawContext& context) const override;

    // Installs the renderer's measure; an empty function restores the built-in estimate,
    // which needs no font (0.6 em per code point, 1.17 em per line) and serves headless
    // runs.
    static void SetMeasureFunction(TextMeasureFunction measure);
    static Vector2 Measure(std::string_view utf8, const FontAsset* font, float pixelSize);
    static Vector2 EstimateSize(std::string_view utf8, float pixelSize);
};

}  // namespace engine
