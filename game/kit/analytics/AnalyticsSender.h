#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/kit/analytics/AnalyticsUploader.h"

namespace game {

// Pumps the analytics uploader once per frame on the kit's persistent scene object.
class AnalyticsSender : public engine::Component {
    PW_COMPONENT(AnalyticsSender)
  public:
    std::unique_ptr<AnalyticsUploader> uploader;

  protected:
    void Update() override;
};

}  // namespace game
