/*
 * Carries the reward of an end-level window from display to claim. Show takes the coin count out
 * of the info and writes it on the counter. Claim starts the coin flight, whose reports come back
 * to CountDown, and the end of the flight raises OnClaimClicked. The win, lose and bonus windows
 * only add their own text, after the base Awake has checked the claim button.
 */
#include "game/ui/windows/BaseEndLevelWindow.h"

#include <memory>
#include <string>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/common/EffectHandler.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/coins/CoinAnimationCallbacks.h"
#include "game/ui/windows/ClaimButton.h"
#include "game/ui/windows/TextFormat.h"
#include "game/ui/windows/WindowManager.h"

namespace game {

void BaseEndLevelWindow::Awake() {
    // Without its claim button the window cannot be closed and the game cannot go on.
    if (!claimButton || !claimButton->button) {
        throw engine::ContentError("the window " + Owner().Name() + ": " +
                                   (claimButton ? "claimButton.button" : "claimButton") +
                                   " is not set");
    }
    claimButton->button->onClick.Add([self = engine::HandleOf(this)] {
        if (self) {
            self->Claim();
        }
    });
    currentEffect = shineEffectGenerateInfo.CreateAndPlayEffect(std::nullopt);
}

engine::Handle<engine::Button> BaseEndLevelWindow::DefaultButton() const {
    return claimButton ? claimButton->button : nullptr;
}

int BaseEndLevelWindow::InfoCoins() const {
    // The cast gives null both for another kind of info and for no info at all, and either way the
    // count is 0.
    const auto* info = dynamic_cast<const EndLevelInfo*>(currentWindowInfo.get());
    return info ? info->coinsCount : 0;
}

void BaseEndLevelWindow::Show(std::shared_ptr<BaseWindowInfo> screenInfo) {
    BaseWindow::Show(std::move(screenInfo));
    screenReward = InfoCoins();
    if (coinText) {
        coinText->text = std::to_string(screenReward);
    }
}

void BaseEndLevelWindow::Claim() {
    const game::WindowType type = windowType;
    // The announced amount is read from the info again, because screenReward runs down during the
    // flight.
    const int coins = InfoCoins();
    if (coinText) {
        // Type and coins are captured by value, so the announcement does not depend on the window
        // still being there when the flight ends.
        StartCoinsAnimations([type, coins] { OnClaimClicked.Raise(type, coins); });
    } else {
        OnClaimClicked.Raise(type, coins);
    }
    claimButton->button->SetEnabled(false);
}

void BaseEndLevelWindow::StartCoinsAnimations(std::function<void()> callback) {
    auto callbacks = std::make_shared<CoinAnimationCallbacks>();
    // Each report carries the number of coins to take off the counter; the handle is tested
    // because reports may arrive after the window is gone.
    callbacks->onInitialized.Add([self = engine::HandleOf(this)](int carried) {
        if (self) {
            self->CountDown(carried);
        }
    });
    callbacks->animationEnded.Add(std::move(callback));
    engine::RectTransform& rect = *coinImage->GetRectTransform();
    // The layout is brought up to date first, since the world position read next is the start of
    // the flight.
    rect.UpdateLayoutChain();
    WindowManager::Instance().StartCoinAnimation(rect.Owner().Position(), screenReward, callbacks);
}

void BaseEndLevelWindow::CountDown(int carried) {
    // With a reward of 10, reports of 4 and 6 show 6 and then 0, and only the second goes on to
    // hide the counter.
    screenReward -= carried;
    if (coinText) {
        coinText->text = std::to_string(screenReward);
    }
    if (screenReward != 0 || counterHidden) {
        return;
    }
    // Set once, so that a further report at zero does not stop and destroy the effect again.
    counterHidden = true;
    if (coinText) {
        coinText->SetEnabled(false);
    }
    if (coinImage) {
        coinImage->SetEnabled(false);
    }
    if (currentEffect) {
        currentEffect->StopEffect();
        engine::Destroy(currentEffect->GameObject());
    }
}

void BaseEndLevelWindow::Visit(engine::FieldVisitor& v) {
    BaseWindow::Visit(v);
    v.Field("claimButton", claimButton);
    v.Field("coinText", coinText);
    v.Field("coinImage", coinImage);
    v.Field("shineEffectGenerateInfo", shineEffectGenerateInfo);
}

void BaseWinWindow::Awake() {
    BaseEndLevelWindow::Awake();
    // For a last completed level of 7 the title reads "LEVEL 7".
    winText->text = FormatText(LEVEL_COMPLETED,
                               std::to_string(ProgressManager::Instance().LastCompletedLevel()));
}

void BaseWinWindow::Visit(engine::FieldVisitor& v) {
    BaseEndLevelWindow::Visit(v);
    v.Field("winText", winText);
}

void BaseLoseWindow::Awake() {
    BaseEndLevelWindow::Awake();
    loseText->text = std::string(LEVEL_LOSED);
}

void BaseLoseWindow::Visit(engine::FieldVisitor& v) {
    BaseEndLevelWindow::Visit(v);
    v.Field("loseText", loseText);
}

void BaseBonusBaseEndWindow::Awake() {
    BaseEndLevelWindow::Awake();
    // claimButton needs no test here: the base Awake throws when it is not set.
    claimButton->SetText(std::string(CLAIM_BUTTON_TEXT));
}

}  // namespace game
