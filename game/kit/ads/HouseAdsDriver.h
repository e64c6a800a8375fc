#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace game {

class HouseAdsNetwork;

// Steps the house network once per frame on its persistent scene object.
class HouseAdsDriver : public engine::Component {
    PW_COMPONENT(HouseAdsDriver)
  public:
    std::weak_ptr<HouseAdsNetwork> network;

  protected:
    void Update() override;
};

}  // namespace game
