#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/sound/SoundInfo.h"

namespace game {

// Plays the game's short sounds over two general channels and a button channel. Nothing in
// the game's code calls it: content binds events to Play and PlayButton.
class SoundManger : public engine::Component {
    PW_COMPONENT(SoundManger)
  public:
    // The manager created last, or none.
    static engine::Handle<SoundManger> Instance() { return instance; }

    static constexpr std::string_view IS_SOUND_ON = "is_sound_on";

    // The master switch, kept in the stored settings (the content's isSoundOn until the
    // player first sets it).
    bool IsSoundOn() const { return isSoundOn; }
    void SetIsSoundOn(bool value);

    void Play(GameSoundType gameSoundType);
    void PlayButton();
    void Stop(bool isSecondChenal);

    // The entry used by the latest Play or PlayButton; none before the first.
    const SoundInfo* SoundInfoNow() const { return soundInfoNow ? &*soundInfoNow : nullptr; }

    void Visit(engine::FieldVisitor& v) override;

    std::vector<SoundInfo> soundList;
    engine::Handle<engine::AudioSource> audioSource2;
    engine::Handle<engine::AudioSource> audioSource1;
    engine::Handle<engine::AudioSource> audioSourceButton;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // The last matching entry; none (and logged) when no entry matches.
    const SoundInfo* Find(GameSoundType gameSoundType) const;
    // Sets volume and pitch on the source from the entry, drawn at random when asked.
    static void ApplyVolumeAndPitch(engine::AudioSource& source, const SoundInfo& info);
    // Takes the entry for the type as the current one; false when sound is off or none matches.
    bool Choose(GameSoundType gameSoundType);
    // Sets up the channel from the current entry and plays it once the entry's delay is over.
    void PlayAfterDelay(engine::Handle<engine::AudioSource> SoundManger::*channel);

    static inline engine::Handle<SoundManger> instance;

    engine::Handle<engine::AudioSource> audioSourceTemp;
    std::optional<SoundInfo> soundInfoNow;
    bool isSoundOn = true;
};

}  // namespace game
