/*
 * Switches two pictures on and off against each other, with the current choice living in the
 * objects' active flags. The ChangeImage() that takes an argument also records that a face was
 * chosen, which Awake() checks so as not to override it; the click handler uses the one that
 * swaps.
 */
#include "game/ui/buttons/ChangeImageButtonComponent.h"

#include "engine/core/SceneObject.h"

namespace game {

void ChangeImageButtonComponent::Visit(engine::FieldVisitor& v) {
    v.Field("isFirstImage", isFirstImage);
    v.Field("firstImage", firstImage);
    v.Field("secondImage", secondImage);
}

void ChangeImageButtonComponent::Awake() {
    click.Set(GetComponent<engine::Button>(), [this] { ChangeImage(); });
    // A switch that chose its face before (the haptics switch) keeps it.
    if (!isImageSelected) {
        ChangeImage(isFirstImage);
    }
}

void ChangeImageButtonComponent::OnDestroy() {
    // The handler captures this, so it must be off the button before the component is gone.
    click.Reset();
}

void ChangeImageButtonComponent::ChangeImage(bool useFirstImage) {
    if (firstImage) {
        firstImage->Owner().SetActive(useFirstImage);
    }
    if (secondImage) {
        secondImage->Owner().SetActive(!useFirstImage);
    }
    isImageSelected = true;
}

void ChangeImageButtonComponent::ChangeImage() {
    // Read before anything changes, because the second face gets the first one's old state.
    const bool firstShown = firstImage && firstImage->Owner().ActiveSelf();
    if (firstImage) {
        firstImage->Owner().SetActive(!firstShown);
    }
    if (secondImage) {
        secondImage->Owner().SetActive(firstShown);
    }
}

}  // namespace game
