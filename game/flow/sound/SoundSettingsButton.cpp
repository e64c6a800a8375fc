/*
 * Shows the sound switch on a button and flips it on click. The helpers go to the SoundManger
 * instance if there is one and straight to the stored settings otherwise; both ways use the same
 * key, so a choice made without a manager is picked up by one that awakes later.
 */
#include "game/flow/sound/SoundSettingsButton.h"

#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/flow/sound/SoundManger.h"

namespace game {

namespace {

// Without a manager in the scene the stored switch still answers.
bool IsSoundOn() {
    if (const auto manager = SoundManger::Instance()) {
        return manager->IsSoundOn();
    }
    return engine::StoredSettings::Current().GetInt(SoundManger::IS_SOUND_ON, 1) == 1;
}

void SetIsSoundOn(bool value) {
    // The manager comes first because its setter also stops sources that are playing, which
    // writing the setting alone would not do.
    if (const auto manager = SoundManger::Instance()) {
        manager->SetIsSoundOn(value);
    } else {
        engine::StoredSettings::Current().SetInt(SoundManger::IS_SOUND_ON, value ? 1 : 0);
    }
}

}  // namespace

void SoundSettingsButton::Awake() {
    changeImageButtonComponent = GetComponent<ChangeImageButtonComponent>();
    if (changeImageButtonComponent) {
        changeImageButtonComponent->ChangeImage(IsSoundOn());
    }
    click.Set(GetComponent<engine::Button>(), [] { SetIsSoundOn(!IsSoundOn()); });
}

void SoundSettingsButton::OnDestroy() {
    click.Reset();
}

}  // namespace game
