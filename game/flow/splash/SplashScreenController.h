#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

// In the splash scene: puts the splash content asset under its own object.
class SplashScreenController : public engine::Component {
    PW_COMPONENT(SplashScreenController)
  public:
    static constexpr std::string_view SPLASH_SCREEN_PATH = "SplashScreen/SplashScreen";

  protected:
    void Awake() override;
};

}  // namespace game
