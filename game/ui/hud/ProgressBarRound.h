#pragma once

#include <memory>

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

// One marker of the level progress bar: small for done and future levels, big with the
// level number for the current one, big with a crown for the bonus level.
class ProgressBarRound : public engine::Component {
    PW_COMPONENT(ProgressBarRound)
  public:
    void SetCompleted(const std::shared_ptr<engine::Material>& material);
    void SetCurrent(const std::shared_ptr<engine::Material>& material);
    void SetFuture(const std::shared_ptr<engine::Material>& material);
    void SetBonus(const std::shared_ptr<engine::Material>& material);

    void Visit(engine::FieldVisitor& v) override;

    std::shared_ptr<engine::Sprite> bigRoundSprite;
    std::shared_ptr<engine::Sprite> smallRoundSprite;
    engine::Handle<engine::UiText> levelNumber;
    engine::Handle<engine::UiImage> crownImage;
    engine::Handle<engine::UiImage> roundImage;

  private:
    void SetRound(const std::shared_ptr<engine::Sprite>& sprite,
                  const std::shared_ptr<engine::Material>& material);
};

}  // namespace game
