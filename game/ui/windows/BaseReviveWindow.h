#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/windows/BaseWindow.h"

namespace game {

// The second-chance offer after a lost level: the share done as a percentage, a countdown
// ring, a rewarded advertisement to go on (OnReborn) and a restart button that takes clicks
// only after a short pause (OnRestart). Running out of time gives up as well.
class BaseReviveWindow : public BaseWindow {
    PW_COMPONENT(BaseReviveWindow)
  public:
    static constexpr float RESTART_LOCK_SECONDS = 1.6f;
    static constexpr float RESTART_FADE_SECONDS = 0.8f;
    static constexpr const char* REWARDED_PLACE = "ad_rewarded_revive";

    static inline engine::Event<> OnRestart;
    static inline engine::Event<> OnReborn;

    engine::Handle<engine::Button> restartButton;
    engine::Handle<engine::UiText> restartText;
    float restartTextAlfa = 1.0f;
    engine::Handle<engine::Button> continueButton;
    engine::Handle<engine::Button> continueCircleButton;
    // Its authored text is the pattern; {0} becomes the percentage.
    engine::Handle<engine::UiText> percentText;
    engine::Handle<engine::UiText> timerText;
    engine::Handle<engine::UiImage> timerImage;
    engine::Handle<engine::UiImage> timerShadowImage;
    float timerTime = 5.0f;

    // Restart: the continue needs an advertisement watched to its end.
    engine::Handle<engine::Button> DefaultButton() const override { return restartButton; }

    void Show(std::shared_ptr<BaseWindowInfo> screenInfo) override;
    void Hide(std::function<void()> onComplete = {}) override;
    void Continue();
    // The facade's answer. A reward that arrives once the window has begun to hide (it gave
    // up meanwhile) is ignored: the level has already been given up.
    void RewardClosed(bool isSuccess);

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    void StartTimer();
    void GiveUp();

    bool isHiding = false;
};

}  // namespace game
