/*
 * Picks the icon's picture from the network state at the moment of enabling. Awake() fetches the
 * handles that OnEnable() and Spin() rely on; without an image OnEnable() does nothing. Offline it
 * also starts Spin(), which has no end of its own and does not ask for the network again.
 */
#include "game/ui/buttons/AdsIcon.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/net/Reachability.h"

namespace game {

void AdsIcon::Visit(engine::FieldVisitor& v) {
    v.Field("adsSprite", adsSprite);
    v.Field("loadingSprite", loadingSprite);
    v.Field("rotationSpeed", rotationSpeed);
}

void AdsIcon::Awake() {
    adsImage = GetComponent<engine::UiImage>();
    rectTransform = GetComponent<engine::RectTransform>();
}

void AdsIcon::OnEnable() {
    if (!adsImage) {
        return;
    }
    if (engine::Reachability::Internet() != engine::NetworkReachability::NotReachable) {
        adsImage->sprite = adsSprite;
        return;
    }
    adsImage->sprite = loadingSprite;
    StartRoutine(Spin());
}

engine::Routine AdsIcon::Spin() {
    // Read once, so a later change of rotationSpeed does not reach a running spin. At 2 degrees
    // per frame a full circle takes 180 frames.
    const float angle = rotationSpeed;
    while (true) {
        if (rectTransform) {
            engine::SceneObject& object = rectTransform->Owner();
            object.SetLocalRotation(object.LocalRotation() *
                                    engine::Math::AngleAxis(-angle, {0.0f, 0.0f, 1.0f}));
        }
        co_await engine::WaitFrame{};
    }
}

}  // namespace game
