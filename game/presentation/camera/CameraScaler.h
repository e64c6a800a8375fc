#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Camera.h"

namespace game {

// Widens the cameras on screens more elongated than 16:9 portrait (and narrows them on less
// elongated ones), once, when created, so the horizontal view stays close to a 16:9 screen's.
class CameraScaler : public engine::Component {
    PW_COMPONENT(CameraScaler)
  public:
    static constexpr float NORMAL_RESOLUTION = 1.7777778f;
    // The narrowest view: a 3 : 4 screen's.
    static constexpr float MIN_FACTOR = 0.75f;

    // Height over width, divided by the reference ratio.
    static float Factor(int screenWidth, int screenHeight);

    std::vector<engine::Handle<engine::Camera>> mainCameras;

    void Visit(engine::FieldVisitor& v) override { v.Field("mainCameras", mainCameras); }

  protected:
    void Awake() override;
};

}  // namespace game
