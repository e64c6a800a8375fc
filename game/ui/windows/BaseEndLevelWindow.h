#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/common/EffectGenerateInfo.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/ClaimButton.h"

namespace game {

class EffectHandler;

// The shared part of the win, lose and bonus windows: a coin counter with a shining coin and
// a claim button. Claiming flies the coins to the coin bar while the counter runs down, and
// announces the claim once the flight has ended.
class BaseEndLevelWindow : public BaseWindow {
  public:
    // This window's type and the coins of the info it was shown with.
    static inline engine::Event<game::WindowType, int> OnClaimClicked;

    engine::Handle<ClaimButton> claimButton;
    // May be absent: the claim is then announced at once and no coins fly.
    engine::Handle<engine::UiText> coinText;
    // The flight starts at its world position.
    engine::Handle<engine::UiImage> coinImage;
    EffectGenerateInfo shineEffectGenerateInfo;

    // Shown with an info that is not an EndLevelInfo, the window counts a reward of 0.
    void Show(std::shared_ptr<BaseWindowInfo> screenInfo) override;

    engine::Handle<engine::Button> DefaultButton() const override;

    int ScreenReward() const { return screenReward; }
    engine::Handle<EffectHandler> CurrentEffect() const { return currentEffect; }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    BaseEndLevelWindow() = default;
    // The creation step; subclasses run it first, then set their texts.
    void Awake() override;

  private:
    void Claim();
    void StartCoinsAnimations(std::function<void()> callback);
    void CountDown(int carried);
    int InfoCoins() const;

    int screenReward = 0;
    bool counterHidden = false;
    engine::Handle<EffectHandler> currentEffect;
};

// The window after a won ordinary level: "LEVEL <n>".
class BaseWinWindow : public BaseEndLevelWindow {
    PW_COMPONENT(BaseWinWindow)
  public:
    static constexpr std::string_view LEVEL_COMPLETED = "LEVEL {0}";

    engine::Handle<engine::UiText> winText;

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;
};

// The window after a lost level: "LEVEL FAILED".
class BaseLoseWindow : public BaseEndLevelWindow {
    PW_COMPONENT(BaseLoseWindow)
  public:
    static constexpr std::string_view LEVEL_LOSED = "LEVEL FAILED";

    engine::Handle<engine::UiText> loseText;

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void Awake() override;
};

// The window after a bonus level; its claim button reads "CLAIM".
class BaseBonusBaseEndWindow : public BaseEndLevelWindow {
    PW_COMPONENT(BaseBonusBaseEndWindow)
  public:
    static constexpr std::string_view CLAIM_BUTTON_TEXT = "CLAIM";

  protected:
    void Awake() override;
};

}  // namespace game
