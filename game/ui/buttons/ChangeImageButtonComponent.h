#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "game/ui/buttons/ButtonClick.h"

namespace game {

// A button with two faces, one shown at a time; each click swaps them.
class ChangeImageButtonComponent : public engine::Component {
    PW_COMPONENT(ChangeImageButtonComponent)
  public:
    // Shows the first face (true) or the second (false).
    void ChangeImage(bool useFirstImage);
    // Swaps the faces.
    void ChangeImage();
    bool IsImageSelected() const { return isImageSelected; }

    void Visit(engine::FieldVisitor& v) override;

    bool isFirstImage = true;
    engine::Handle<engine::UiImage> firstImage;
    engine::Handle<engine::UiImage> secondImage;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    ButtonClick click;
    bool isImageSelected = false;
};

}  // namespace game
