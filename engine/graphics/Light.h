#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

// A directional light: it shines along its object's +z. The ambient colour lights every
// surface evenly, whatever its facing.
class Light : public Component {
    PW_COMPONENT(Light)
  public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor{0.3f, 0.3f, 0.3f, 1.0f};

    void Visit(FieldVisitor& v) override;

    // The way the light travels, in world space.
    Vector3 Direction() const;

    // The first enabled light in the loaded scenes; empty when there is none.
    static Handle<Light> Main();
};

}  // namespace engine
