#pragma once

#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "game/common/BaseAnimation.h"

namespace game {

// Tweens the alpha of every UI graphic on its own object (not its children) between
// beginAlpha (hidden) and each graphic's authored alpha (shown).
class FadeAnimation : public BaseAnimation {
    PW_COMPONENT(FadeAnimation)
  public:
    // Set every graphic to beginAlpha and enable it before fading in.
    bool setInBegin = false;
    float beginAlpha = 0.0f;
    // Duration and alpha curve of Play.
    AnimationInfo oneCurveAnimationInfo;
    // Play disables each graphic when its tween ends.
    bool isDisableOnEnd = false;

    void Show() override;
    void Play() override;
    void Hide(bool isImmediately) override;

    void Visit(engine::FieldVisitor& v) override;

    // Each graphic with its authored alpha, in the order found.
    const std::vector<std::pair<engine::Handle<engine::Graphic>, float>>& AlphaByGraphics() const {
        return alphaByGraphics;
    }

  protected:
    void Awake() override;

  private:
    template <class F>
    void CallForAllGraphics(F action) {
        for (auto& [graphic, alpha] : alphaByGraphics) {
            if (graphic) {
                action(*graphic, alpha);
            }
        }
    }
    void SetBeginAlphaAndEnable();

    std::vector<std::pair<engine::Handle<engine::Graphic>, float>> alphaByGraphics;
};

}  // namespace game
