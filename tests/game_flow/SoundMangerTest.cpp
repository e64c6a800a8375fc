/*
 * Checks how SoundManger picks a sound entry, a channel, a volume and a start time, and how its
 * on/off switch is stored. The fixture gives the manager three audio sources, two general channels
 * and one for buttons, and a settings store held in memory. Tests fill the sound list, call Play
 * or PlayButton directly or through event bindings, then step the engine before counting plays.
 * Volume and clip, by contrast, can be read from the source as evidence of what a call has set up.
 * The store must be current before a manager is created, since a new manager takes its switch from
 * it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ToneGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Random.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/GameComponents.h"
#include "game/board/Level.h"
#include "game/flow/sound/SoundManger.h"
#include "game/flow/sound/SoundSettingsButton.h"
#include "game/ui/buttons/ChangeImageButtonComponent.h"

namespace game::test {
namespace {

constexpr float STEP = 1.0f / 60.0f;

// The store is declared before the engine and so is destroyed after it. The current-store pointer
// is a raw one, which is why the destructor clears it before any member goes away.
class SoundMangerTest : public ::testing::Test {
  protected:
    SoundMangerTest() : store(engine::StoredSettings::OpenInMemory()) {
        engine::StoredSettings::SetCurrent(store.get());
        engine::AddStandardSystems(engine);
        auto object = engine::SceneObject::Create("Sound");
        first = object->AddComponent<engine::AudioSource>();
        second = object->AddComponent<engine::AudioSource>();
        button = object->AddComponent<engine::AudioSource>();
        // The button channel gets its clip up front because the manager is expected to keep it.
        // The two general sources start without a clip, which lets a test see whether a call has
        // touched them.
        button->clip = clickClip;
        sound = object->AddComponent<SoundManger>();
        sound->audioSource1 = first;
        sound->audioSource2 = second;
        sound->audioSourceButton = button;
    }

    ~SoundMangerTest() override { engine::StoredSettings::SetCurrent(nullptr); }

    // Sets just the type and the clip. Delay, volume, loop and channel keep their defaults, and a
    // test overrides the ones it is about.
    SoundInfo Entry(GameSoundType type, std::shared_ptr<engine::AudioClip> clip) {
        SoundInfo info;
        info.soundType = type;
        info.audioClip = std::move(clip);
        return info;
    }

    // Advances in whole frames, rounding up: 0.5 seconds takes 30 steps, or one more if the float
    // sum falls just short. The timed tests therefore leave a margin around their delays.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += STEP) {
            engine.Step(STEP);
        }
    }

    std::unique_ptr<engine::StoredSettings> store;
    engine::Engine engine;
    std::shared_ptr<engine::AudioClip> clickClip = engine::MakeBeep(1000, 0.05f);
    // The two longer clips last 2 seconds, so a source that started one is still playing a frame
    // later and a stop can be told from a natural end.
    std::shared_ptr<engine::AudioClip> swapClip = engine::MakeBeep(400, 2.0f);
    std::shared_ptr<engine::AudioClip> winClip = engine::MakeBeep(800, 2.0f);
    engine::Handle<engine::AudioSource> first, second, button;
    engine::Handle<SoundManger> sound;
};

TEST_F(SoundMangerTest, InstanceIsTheManagerCreatedLast) {
    EXPECT_EQ(SoundManger::Instance(), sound);
    // Creating a second manager moves Instance to it although the first still exists. Code that
    // goes through Instance then reaches the new one.
    auto later = engine::SceneObject::Create("Later")->AddComponent<SoundManger>();
    EXPECT_EQ(SoundManger::Instance(), later);
}

TEST_F(SoundMangerTest, TheLastMatchingEntryWins) {
    sound->soundList = {Entry(GameSoundType::PartMove, swapClip),
                        Entry(GameSoundType::Win, winClip),
                        Entry(GameSoundType::PartMove, winClip)};
    // The first and third entries share a type but differ in channel and clip. Playing winClip on
    // the second source shows that the third was used, and the silent first source shows that the
    // earlier match was not played as well.
    sound->soundList[2].isSecondChenal = true;
    sound->Play(GameSoundType::PartMove);
    engine.Step(STEP);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(second->clip, winClip);
}

TEST_F(SoundMangerTest, AMissingTypePlaysNothingAndKeepsTheLastEntry) {
    sound->soundList = {Entry(GameSoundType::PartMove, swapClip)};
    sound->Play(GameSoundType::PartMove);
    // No entry has this type. The lookup must leave the current entry alone rather than clear it,
    // and the play count of 1 belongs to the call before.
    sound->Play(GameSoundType::CoinArrive);
    engine.Step(STEP);
    ASSERT_NE(sound->SoundInfoNow(), nullptr);
    EXPECT_EQ(sound->SoundInfoNow()->soundType, GameSoundType::PartMove);
    EXPECT_EQ(first->PlayCount(), 1);
}

TEST_F(SoundMangerTest, RandomVolumeStaysInsideItsBand) {
    // A fixed seed makes the 200 draws the same on every run, so the checks on how far they spread
    // cannot fail by chance.
    engine::Random::InitState(7);
    auto entry = Entry(GameSoundType::PartMove, swapClip);
    entry.volume = 0.8f;
    entry.isRandomVolume = true;
    // The amplitude is the full width of the band, half on each side: 0.8 - 0.1 = 0.7 up to 0.8 +
    // 0.1 = 0.9.
    entry.volumeRandomAmplitude = 0.2f;
    sound->soundList = {entry};
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 200; ++i) {
        sound->Play(GameSoundType::PartMove);
        // The volume is read with no engine step in between, so Play has to set it on the source
        // during the call.
        low = std::min(low, first->volume);
        high = std::max(high, first->volume);
    }
    EXPECT_GE(low, 0.7f - 1e-6f);
    EXPECT_LE(high, 0.9f + 1e-6f);
    EXPECT_LT(low, 0.72f) << "the band is used, not just its centre";
    EXPECT_GT(high, 0.88f);
    EXPECT_FLOAT_EQ(first->pitch, 1.0f) << "pitch is not randomised";
}

TEST_F(SoundMangerTest, SoundOffTouchesNoSourceAndStartsNoSequence) {
    sound->soundList = {Entry(GameSoundType::ButtonPress, clickClip),
                        Entry(GameSoundType::PartMove, swapClip)};
    // Differs from the source's untouched volume of 1.0, so the check below would notice if
    // PlayButton applied the entry while sound is off.
    sound->soundList[0].volume = 0.3f;
    sound->SetIsSoundOn(false);
    sound->Play(GameSoundType::PartMove);
    sound->PlayButton();
    EXPECT_FALSE(engine::Tweens::IsTweening(sound.Get()));
    EXPECT_EQ(first->clip, nullptr);
    EXPECT_FLOAT_EQ(button->volume, 1.0f);
    // Gives any play that was queued by mistake time to start before the counts are read.
    Run(0.2f);
    EXPECT_EQ(first->PlayCount() + button->PlayCount(), 0);
}

// The player's switch is kept: a manager made later (the next start) starts silent, and the
// menu's switch shows and flips it.
TEST_F(SoundMangerTest, TheSwitchIsStoredAndTheMenuButtonFlipsIt) {
    EXPECT_TRUE(sound->IsSoundOn());
    sound->SetIsSoundOn(false);
    // The fallback of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt(SoundManger::IS_SOUND_ON, -1), 0);
    // This manager becomes the current instance, so it is the one the menu button is expected to
    // flip further down, not the fixture's.
    auto next = engine::SceneObject::Create("NextStart")->AddComponent<SoundManger>();
    EXPECT_FALSE(next->IsSoundOn());

    auto switchObject = engine::SceneObject::Create("SoundButton");
    // The object stays inactive until both faces are assigned. The button shows the stored state
    // on activation, so the faces must be there by then.
    switchObject->SetActive(false);
    auto pressable = switchObject->AddComponent<engine::Button>();
    auto on = engine::SceneObject::Create("On");
    auto off = engine::SceneObject::Create("Off");
    on->SetParent(switchObject);
    off->SetParent(switchObject);
    auto faces = switchObject->AddComponent<ChangeImageButtonComponent>();
    faces->firstImage = on->AddComponent<engine::UiImage>();
    faces->secondImage = off->AddComponent<engine::UiImage>();
    switchObject->AddComponent<SoundSettingsButton>();
    switchObject->SetActive(true);
    EXPECT_FALSE(on->ActiveSelf()) << "the off face for a silent game";
    EXPECT_TRUE(off->ActiveSelf());

    // Raising the click event directly avoids the need for a canvas, a layout or a pointer press.
    pressable->onClick.Raise();
    EXPECT_TRUE(next->IsSoundOn());
    EXPECT_EQ(store->GetInt(SoundManger::IS_SOUND_ON, -1), 1);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}

TEST_F(SoundMangerTest, ALaterPlayWithinTheDelayRedirectsTheWaitingOne) {
    auto slow = Entry(GameSoundType::PartMove, swapClip);
    // Timeline of this test: the first call waits from 0 to 0.5 and the second from 0.2 to 0.7.
    // The checks fall at about 0.2, 0.55 and 0.85 seconds, so each lies clear of the moment a wait
    // ends.
    slow.delay = 0.5f;
    auto other = Entry(GameSoundType::Win, winClip);
    other.delay = 0.5f;
    other.volume = 0.4f;
    sound->soundList = {slow, other};
    sound->Play(GameSoundType::PartMove);
    Run(0.2f);
    // The second call replaces the clip and volume that the first one had chosen, but does not
    // cancel its wait. Both waits therefore end in a play of winClip.
    sound->Play(GameSoundType::Win);
    EXPECT_EQ(first->PlayCount(), 0) << "nothing plays before the delay";
    Run(0.35f);
    // The first wait has ended: it restarts the channel the later call chose, with its clip.
    EXPECT_EQ(first->PlayCount(), 1);
    EXPECT_EQ(first->clip, winClip);
    EXPECT_FLOAT_EQ(first->volume, 0.4f);
    Run(0.3f);
    EXPECT_EQ(first->PlayCount(), 2) << "the second wait restarts it again";
}

TEST_F(SoundMangerTest, ButtonChannelKeepsItsClipAndGeneralChannelIsUntouched) {
    auto press = Entry(GameSoundType::ButtonPress, winClip);
    press.volume = 0.5f;
    // Both the loop flag and the entry's clip differ from what the button source holds. Only the
    // volume of 0.5 is expected to carry over.
    press.isLoop = true;
    sound->soundList = {press, Entry(GameSoundType::PartMove, swapClip)};
    sound->Play(GameSoundType::PartMove);
    // Called while the general play has not yet been stepped, so this also shows that a button
    // press does not redirect or drop a play already requested.
    sound->PlayButton();
    engine.Step(STEP);
    EXPECT_EQ(button->clip, clickClip);
    EXPECT_FALSE(button->loop);
    EXPECT_FLOAT_EQ(button->volume, 0.5f);
    EXPECT_EQ(button->PlayCount(), 1);
    EXPECT_EQ(first->PlayCount(), 1) << "the general channel chosen before stays";
}

TEST_F(SoundMangerTest, StopTouchesOnlyTheChosenChannel) {
    sound->soundList = {Entry(GameSoundType::PartMove, swapClip)};
    sound->Play(GameSoundType::PartMove);
    engine.Step(STEP);
    // True selects the second channel, which is idle here, so the first must go on playing. False
    // selects the first.
    sound->Stop(true);
    EXPECT_TRUE(first->IsPlaying());
    sound->Stop(false);
    EXPECT_FALSE(first->IsPlaying());
}

TEST_F(SoundMangerTest, DestroyDropsPendingPlays) {
    auto slow = Entry(GameSoundType::PartMove, swapClip);
    slow.delay = 0.3f;
    sound->soundList = {slow};
    sound->Play(GameSoundType::PartMove);
    // Only the manager component is destroyed. The audio sources on the same object survive, so
    // the play count can still be read after the 0.3 second delay has passed.
    engine::DestroyImmediate(engine::Handle<engine::Component>(sound.Get()));
    Run(0.5f);
    EXPECT_EQ(first->PlayCount(), 0);
}

// Content binds game events to the manager; the game's code never calls it.
TEST_F(SoundMangerTest, ContentBindingPlaysASoundOnAGameEvent) {
    // The binding names its target type and operation as strings, so the game's components are
    // registered before it is used.
    game::RegisterGameComponents(engine::ComponentRegistry::Default());
    sound->soundList = {Entry(GameSoundType::PartMove, swapClip)};
    auto binding = sound->Owner().AddComponent<engine::EventBinding>();
    binding->eventName = "Level.OnObjectPlaceChanged";
    binding->targetType = "SoundManger";
    binding->operation = "Play";
    binding->argument = static_cast<int>(GameSoundType::PartMove);
    // The binding was added to an active object, before its fields were filled. Switching it off
    // and on makes it connect with the event name and target it has now.
    binding->SetEnabled(false);
    binding->SetEnabled(true);
    Level::OnObjectPlaceChanged.Raise();
    engine.Step(STEP);
    EXPECT_EQ(first->PlayCount(), 1);
    EXPECT_EQ(binding->Calls(), 1);

    binding->SetEnabled(false);
    Level::OnObjectPlaceChanged.Raise();
    engine.Step(STEP);
    EXPECT_EQ(first->PlayCount(), 1) << "a disabled binding is disconnected";
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A window that opens plays its sound through a binding on its own enabling.
TEST_F(SoundMangerTest, AnEnabledBindingRunsItsOperationWhenItsObjectAppears) {
    game::RegisterGameComponents(engine::ComponentRegistry::Default());
    sound->soundList = {Entry(GameSoundType::WindowOpen, swapClip)};
    auto window = engine::SceneObject::Create("Window");
    // With the window inactive, the binding can be filled in before its enabled event occurs.
    // Activation then triggers Play once, with no event raised by the test.
    window->SetActive(false);
    auto binding = window->AddComponent<engine::EventBinding>();
    binding->eventName = std::string(engine::EventBinding::ENABLED_EVENT);
    binding->targetType = "SoundManger";
    binding->operation = "Play";
    binding->argument = static_cast<int>(GameSoundType::WindowOpen);
    window->SetActive(true);
    engine.Step(STEP);
    EXPECT_EQ(first->PlayCount(), 1);
}

TEST_F(SoundMangerTest, AButtonClickBindingPlaysTheButtonChannel) {
    game::RegisterGameComponents(engine::ComponentRegistry::Default());
    engine::RegisterEngineContent();
    sound->soundList = {Entry(GameSoundType::ButtonPress, clickClip)};
    auto object = engine::SceneObject::Create("Button");
    object->SetActive(false);
    // This local hides the fixture's audio source of the same name, so the last check has to reach
    // that one through this->button.
    auto button = object->AddComponent<engine::Button>();
    auto binding = object->AddComponent<engine::EventBinding>();
    // The event belongs to one particular button, so the binding is given that component as its
    // source. The binding on the level event needed only a name.
    binding->source = button;
    binding->eventName = "onClick";
    binding->targetType = "SoundManger";
    binding->operation = "PlayButton";
    object->SetActive(true);
    button->onClick.Raise();
    engine.Step(STEP);
    EXPECT_EQ(button.Get() != nullptr, true);
    EXPECT_EQ(this->button->PlayCount(), 1);
}

}  // namespace
}  // namespace game::test
