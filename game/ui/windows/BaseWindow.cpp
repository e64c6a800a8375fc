/*
 * Drives a window's life from Show to destruction. Show and Hide both start the animations, wait
 * for the longest one in a sequence tagged with the window, and then finish: FinishShow reports
 * onShowed, while the end of Hide destroys the object and reports the close. Input blocked at the
 * start is released at the finish, or in OnDestroy if the finish never came.
 */
#include "game/ui/windows/BaseWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/board/TouchManager.h"
#include "game/common/BaseAnimation.h"

namespace game {

namespace {

bool IsZero(float time) {
    // Times that differ from 0 only by rounding count as no animation.
    return engine::Math::Approximately(time, 0.0f);
}

}  // namespace

void BaseWindow::Show(std::shared_ptr<BaseWindowInfo> screenInfo) {
    if (isNeedDisableTouchOnShow) {
        TouchManager::DisableInput(this);
    }
    Owner().SetActive(true);
    currentWindowInfo = std::move(screenInfo);
    float longest = 0.0f;
    for (const auto& animation : animations) {
        const float time = animation->ShowTime();
        if (time > longest) {
            longest = time;
        }
        // With show times of 0.3, 0 and 0.5, the second animation is not started and the window
        // counts as shown after 0.5 seconds.
        if (!IsZero(time)) {
            animation->Show();
        }
    }
    // With nothing to wait for, onShowed is raised before Show returns.
    if (IsZero(longest)) {
        FinishShow();
        return;
    }
    engine::Tweens::NewSequence()
        .AppendInterval(longest)
        .AppendCallback([this] { FinishShow(); })
        .SetId(this);
}

void BaseWindow::FinishShow() {
    TouchManager::EnableInput(this);
    if (currentWindowInfo) {
        currentWindowInfo->onShowed.Raise();
    }
}

void BaseWindow::Hide(std::function<void()> onComplete) {
    // The flag keeps a repeated Hide from raising onHideBegan twice.
    if (currentWindowInfo && !hideBegun) {
        hideBegun = true;
        // A copy: a handler may show another window with its own info.
        const auto info = currentWindowInfo;
        info->onHideBegan.Raise();
    }
    // Drops a show still in progress, whose onShowed then does not come, or the waiting end of an
    // earlier Hide.
    engine::Tweens::Kill(this);
    if (isNeedDisableTouchOnHide) {
        TouchManager::DisableInput(this);
    }
    float longest = 0.0f;
    for (const auto& animation : animations) {
        const float time = animation->HideTime();
        if (time > longest) {
            longest = time;
        }
        if (!IsZero(time)) {
            animation->Hide(false);
        }
    }
    // The destruction waits for the end of the frame, so the window is still whole while the
    // chain runs and hands it to the OnHided handlers.
    auto finish = [this, onComplete = std::move(onComplete), info = currentWindowInfo] {
        TouchManager::EnableInput(this);
        engine::Destroy(GameObject());
        if (onComplete) {
            onComplete();
        }
        OnHided.Raise(*this);
        if (info) {
            info->onHided.Raise();
        }
    };
    // Without animations the completion and the OnHided handlers run inside this call, so callers
    // must be ready for them before Hide returns.
    if (IsZero(longest)) {
        finish();
        return;
    }
    engine::Tweens::NewSequence()
        .AppendInterval(longest)
        .AppendCallback(std::move(finish))
        .SetId(this);
}

void BaseWindow::OnDestroy() {
    // The waiting sequences hold a bare this and must not outlive the window.
    engine::Tweens::Kill(this);
    TouchManager::EnableInput(this);
}

void BaseWindow::FILL_ANIMATION_DEBUG() {
    animations = Owner().GetComponentsInChildren<BaseAnimation>();
}

void BaseWindow::Visit(engine::FieldVisitor& v) {
    v.Field("windowType", windowType);
    v.Field("animations", animations);
    v.Field("isNeedDisableTouchOnShow", isNeedDisableTouchOnShow);
    v.Field("isNeedDisableTouchOnHide", isNeedDisableTouchOnHide);
}

}  // namespace game
