#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/windows/WindowInfos.h"
#include "game/ui/windows/WindowType.h"

namespace game {

class BaseAnimation;

// Base of every screen. A window plays its animations when it shows and hides, blocks UI
// input meanwhile, reports the ends through its info's callbacks and destroys its own
// object when it has hidden. Every tween it starts carries the window as identifier.
class BaseWindow : public engine::Component {
  public:
    // Raised by every window when it has finished hiding.
    static inline engine::Event<BaseWindow&> OnHided;

    game::WindowType windowType = game::WindowType::MenuScreen;
    std::vector<engine::Handle<BaseAnimation>> animations;
    bool isNeedDisableTouchOnShow = true;
    bool isNeedDisableTouchOnHide = true;

    game::WindowType WindowType() const { return windowType; }

    // Opens the window; onShowed runs when the longest show animation has ended.
    virtual void Show(std::shared_ptr<BaseWindowInfo> screenInfo);
    // Closes the window and destroys it; then onComplete, OnHided and the info's onHided run,
    // in that order. A second call during the hide replaces the first one's completion.
    virtual void Hide(std::function<void()> onComplete = {});

    const std::shared_ptr<BaseWindowInfo>& CurrentWindowInfo() const { return currentWindowInfo; }

    // The button Enter, Space or a pad's A presses when the window is in front; none for
    // windows that are not asked anything (the menu, the game window).
    virtual engine::Handle<engine::Button> DefaultButton() const { return {}; }

    // Authoring: every animation on the window's object and its active descendants.
    void FILL_ANIMATION_DEBUG();

    void Visit(engine::FieldVisitor& v) override;

  protected:
    BaseWindow() = default;

    // Kills the window's own tweens and lets go of input.
    void OnDestroy() override;

    std::shared_ptr<BaseWindowInfo> currentWindowInfo;

  private:
    void FinishShow();

    bool hideBegun = false;
};

}  // namespace game
