#pragma once

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace game {

// The icon of an advertisement button: the ads sign while the device is online, a spinning
// loading sign while it is offline. It looks only when it is enabled.
class AdsIcon : public engine::Component {
    PW_COMPONENT(AdsIcon)
  public:
    void Visit(engine::FieldVisitor& v) override;

    std::shared_ptr<engine::Sprite> adsSprite;
    std::shared_ptr<engine::Sprite> loadingSprite;
    // Degrees per frame.
    float rotationSpeed = 2.0f;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Routine Spin();

    engine::Handle<engine::UiImage> adsImage;
    engine::Handle<engine::RectTransform> rectTransform;
};

}  // namespace game
