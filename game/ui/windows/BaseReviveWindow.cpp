/*
 * Offers a revive against a running clock. OnEnable holds the restart button back for a moment,
 * Start wires the buttons, and Show fills in the percentage and starts the timer. From there
 * either GiveUp, by click or by timeout, raises OnRestart, or a successful advertisement reaches
 * RewardClosed, which raises OnReborn; both then hide the window. The tweens carry the window as
 * their id, so one Kill stops the lock and the countdown together.
 */
#include "game/ui/windows/BaseReviveWindow.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/common/ObjectTweens.h"
#include "game/flow/services/TavKitController.h"
#include "game/ui/windows/TextFormat.h"

namespace game {

void BaseReviveWindow::OnEnable() {
    restartButton->SetEnabled(false);
    // The button starts to take clicks after 1.6 seconds, and its text then fades for 0.8,
    // reaching its alpha at 2.4. The callback uses a bare this, so the sequence needs the window's
    // id: that is how the base OnDestroy finds and kills it.
    engine::Tweens::NewSequence()
        .AppendInterval(RESTART_LOCK_SECONDS)
        .AppendCallback([this] {
            restartButton->SetEnabled(true);
            restartButton->Owner().SetActive(true);
            engine::TweenAlpha(*restartText, restartTextAlfa, RESTART_FADE_SECONDS).SetId(this);
        })
        .SetId(this);
}

void BaseReviveWindow::Start() {
    auto self = engine::HandleOf(this);
    restartButton->onClick.Add([self] {
        if (self) {
            self->GiveUp();
        }
    });
    auto onContinue = [self] {
        if (self) {
            self->Continue();
        }
    };
    continueButton->onClick.Add(onContinue);
    continueCircleButton->onClick.Add(onContinue);
}

void BaseReviveWindow::Show(std::shared_ptr<BaseWindowInfo> screenInfo) {
    BaseWindow::Show(std::move(screenInfo));
    if (const auto* info = dynamic_cast<const ReviveWindowInfo*>(currentWindowInfo.get())) {
        if (percentText) {
            // The cast cuts the fraction off: a share of 0.756 shows as 75.
            const int percent = static_cast<int>(info->percent * 100.0f);
            percentText->text = FormatText(percentText->text, std::to_string(percent));
        }
    }
    StartTimer();
}

void BaseReviveWindow::StartTimer() {
    auto self = engine::HandleOf(this);
    // The value runs from 1 to 0 and serves as both the fill of the rings and the share of time
    // left. With timerTime 5, a value of 0.5 gives 2.5 seconds, shown as 2, so the text already
    // reads 0 during the last second.
    TweenFloat(1.0f, 0.0f, timerTime,
               [self](float v) {
                   if (!self) {
                       return;
                   }
                   if (self->timerImage) {
                       self->timerImage->fillAmount = v;
                   }
                   if (self->timerShadowImage) {
                       self->timerShadowImage->fillAmount = v;
                   }
                   if (self->timerText) {
                       self->timerText->text =
                           std::to_string(static_cast<int>(self->timerTime * v));
                   }
               })
        .SetId(this)
        .SetLink(LifeToken())
        .OnComplete([self] {
            if (self) {
                self->GiveUp();
            }
        });
}

void BaseReviveWindow::GiveUp() {
    OnRestart.Raise();
    Hide();
}

void BaseReviveWindow::Hide(std::function<void()> onComplete) {
    // Set before the base call, because that call raises onHideBegan and may run the whole hide
    // chain before it returns.
    isHiding = true;
    BaseWindow::Hide(std::move(onComplete));
}

void BaseReviveWindow::Continue() {
    auto self = engine::HandleOf(this);
    // The countdown is not paused here, so time can run out before the answer comes; RewardClosed
    // checks isHiding for that case.
    TavKitController::ShowRewarded(REWARDED_PLACE, [self](bool isSuccess) {
        if (self) {
            self->RewardClosed(isSuccess);
        }
    });
}

void BaseReviveWindow::RewardClosed(bool isSuccess) {
    // Without a reward nothing changes: the window stays open and the countdown goes on.
    if (!isSuccess || isHiding) {
        return;
    }
    // The countdown stops before the handlers of OnReborn run, so a revived level is not given up
    // by the timer.
    engine::Tweens::Kill(this);
    OnReborn.Raise();
    continueButton->SetEnabled(false);
    continueCircleButton->SetEnabled(false);
    Hide();
}

void BaseReviveWindow::Visit(engine::FieldVisitor& v) {
    BaseWindow::Visit(v);
    v.Field("restartButton", restartButton);
    v.Field("restartText", restartText);
    v.Field("restartTextAlfa", restartTextAlfa);
    v.Field("continueButton", continueButton);
    v.Field("continueCircleButton", continueCircleButton);
    v.Field("percentText", percentText);
    v.Field("timerText", timerText);
    v.Field("timerImage", timerImage);
    v.Field("timerShadowImage", timerShadowImage);
    v.Field("timerTime", timerTime);
}

}  // namespace game
