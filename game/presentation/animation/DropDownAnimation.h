#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "game/common/AnimationInfo.h"

namespace game {

// A cascade that slides a list of UI elements out of a start element, one after the other,
// and back in reverse order.
class DropDownAnimation : public engine::Component {
    PW_COMPONENT(DropDownAnimation)
  public:
    // Where every element starts and returns to.
    engine::Handle<engine::RectTransform> startPosition;
    // Only duration and curve are used.
    AnimationInfo animationInfo;
    // Spacing between consecutive dropped elements (negative: downwards).
    float yOffset = 0.0f;
    // Pause before each element's slide except that of element 0.
    float animationDelay = 0.0f;

    // Jumps every element to the start, then slides element i to start + yOffset * (i + 1);
    // onComplete runs when the last one has arrived.
    void ShowAnimation(const std::vector<engine::Handle<engine::RectTransform>>& animationObjects,
                       std::function<void()> onComplete = {});
    // Slides the elements of the last ShowAnimation back, the last one first.
    void HideAnimation();

    const std::optional<std::vector<engine::Handle<engine::RectTransform>>>& LastAnimatedObjects()
        const {
        return lastAnimatedObjects;
    }

    void Visit(engine::FieldVisitor& v) override;

  protected:
    void OnDestroy() override;

  private:
    std::optional<std::vector<engine::Handle<engine::RectTransform>>> lastAnimatedObjects;
};

}  // namespace game
