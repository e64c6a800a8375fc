/*
 * Declares a component that fades a random phrase in and out over several texts, each with its own
 * pair of colours.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"
#include "game/common/AnimationInfo.h"

namespace game {

// With both colours left at the white default, the fades change nothing visible.
struct AnnouncerGraphicInfo {
    engine::Handle<engine::UiText> text;
    engine::Color startColor = engine::Color::White();  // hidden
    engine::Color endColor = engine::Color::White();    // shown

    void Visit(engine::FieldVisitor& v) {
        v.Field("text", text);
        v.Field("startColor", startColor);
        v.Field("endColor", endColor);
    }
};

// A short cheering phrase drawn at random, written into its texts and faded in; later
// faded out again.
class Announcer : public engine::Component {
    PW_COMPONENT(Announcer)
  public:
    void Visit(engine::FieldVisitor& v) override;

    void Show();
    void Hide();

    const std::string& CurrentText() const { return currentText; }

    // Editor-set.
    std::vector<std::string> texts;
    AnimationInfo showAnimationInfo;
    // Its delay is waited out before the fade begins.
    AnimationInfo hideAnimationInfo;
    std::vector<AnnouncerGraphicInfo> announcerGraphicInfos;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Tween ColorTween(const engine::Handle<engine::UiText>& text, const engine::Color& end,
                             const AnimationInfo& info);

    // Set by Show and kept through Hide; empty before the first Show.
    std::string currentText;
};

}  // namespace game
