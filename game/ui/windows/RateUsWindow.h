#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

class BaseAnimation;

// Asks for a star rating once in the game's life. The first star tap swaps the not-now
// button for the rate button; rating four or five stars opens the game's store page.
class RateUsWindow : public BaseWindow {
    PW_COMPONENT(RateUsWindow)
  public:
    static constexpr float TEXT_FADE_SECONDS = 0.8f;
    static constexpr int MIN_RATE_FOR_STORE = 4;

    engine::Handle<engine::Button> laterButton;
    engine::Handle<engine::UiText> laterText;
    float laterTextAlpha = 0.6f;
    float laterDelay = 2.0f;
    engine::Handle<engine::Button> notNowButton;
    engine::Handle<engine::UiText> notNowText;
    float notNowTextAlpha = 0.2f;
    float notNowDelay = 0.5f;
    engine::Handle<engine::Button> rateButton;
    // Left to right; starsImage in the same order.
    std::vector<engine::Handle<engine::Button>> starsButton;

    // "Not now" (or "later" while that is the one offered): a key never rates for the player.
    engine::Handle<engine::Button> DefaultButton() const override;
    std::vector<engine::Handle<engine::UiImage>> starsImage;
    std::shared_ptr<engine::Sprite> fullStarSprite;
    std::shared_ptr<engine::Sprite> unfullStarSprite;
    engine::Handle<BaseAnimation> rateButtonAnimation;

    // Chooses the star at the 0-based index.
    void ChangeStar(int number);

    int CurrentRate() const { return currentRate; }
    bool IsRateShow() const { return isRateShow; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void Rate();

    int currentRate = 0;
    bool isRateShow = false;
};

}  // namespace game
