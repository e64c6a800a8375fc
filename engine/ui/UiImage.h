#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A sprite (or a plain colour without one) stretched over the element's rectangle.
// A Filled image shows only fillAmount of it, cut from fillOrigin: a bar for Horizontal
// and Vertical, a clock sector for Radial360.
class UiImage : public Graphic {
    PW_COMPONENT(UiImage)
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // fillOrigin values per fill method.
    static constexpr int ORIGIN_LEFT = 0;  // Horizontal
    static constexpr int ORIGIN_RIGHT = 1;
    static constexpr int ORIGIN_BOTTOM = 0;  // Vertical
    static constexpr int ORIGIN_TOP = 1;
    static constexpr int RADIAL_ORIGIN_BOTTOM = 0;  // Radial360
    static constexpr int RADIAL_ORIGIN_RIGHT = 1;
    static constexpr int RADIAL_ORIGIN_TOP = 2;
    static constexpr int RADIAL_ORIGIN_LEFT = 3;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    // 0..1; values outside are clamped when drawn.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Fit the sprite inside the rectangle without stretching it (placed by the pivot).
    bool preserveAspect = false;

    void Visit(FieldVisitor& v) override;

    // Makes the element the sprite's size in pixels at 100 pixels per unit (its anchors
    // collapse to anchorMin). Nothing without a sprite.
    void SetNativeSize();

    void AppendDrawItems(std::vector<UiDrawItem>& items,
                         const UiDrawContext& context) const override;
};

}  // namespace engine
