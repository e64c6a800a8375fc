#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

namespace game {

class HouseAdsNetwork;

// The full-screen house advertisement: a picture of the game, a countdown and a close
// button, over everything and catching every touch below it. An interstitial can be closed
// once its countdown is over; a rewarded one at any time, earning its reward only when the
// countdown ran out. With closeByItself it closes as soon as its time is up.
class HouseAdOverlay : public engine::Component {
    PW_COMPONENT(HouseAdOverlay)
  public:
    static constexpr int SORT_ORDER = 30000;

    static engine::Handle<HouseAdOverlay> Open(std::weak_ptr<HouseAdsNetwork> network,
                                               bool rewarded, float seconds, bool closeByItself);
    // The overlay on an active object of the running engine's scenes, if any: asked every
    // frame (the keys), so from the live instances, not by searching the scenes.
    static engine::Handle<HouseAdOverlay> Showing();

    HouseAdOverlay();
    ~HouseAdOverlay() override;

    bool CanClose() const;
    // What the close button does; also for tests and the autoplay.
    void Close();
    void ClickPicture();
    engine::Handle<engine::Button> CloseButton() const { return closeButton; }

  protected:
    void Update() override;

  private:
    void Build();
    void ShowCountdown();

    std::weak_ptr<HouseAdsNetwork> network;
    bool rewarded = false;
    float secondsLeft = 0.0f;
    bool closeByItself = false;
    bool finished = false;
    engine::Handle<engine::UiText> countdown;
    engine::Handle<engine::Button> closeButton;
};

}  // namespace game
