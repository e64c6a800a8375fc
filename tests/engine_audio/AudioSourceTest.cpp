/*
 * Plays a short beep through an AudioSource on a silent device clocked by engine steps, checking
 * that it ends by itself and when its object is deactivated.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ToneGenerator.h"

using namespace engine;

TEST(AudioSource, PlaysItsClipOnTheEngineClockAndStopsWithItsObject) {
    Engine engine;
    engine.AddSystem(std::make_unique<AudioSystem>(AudioDevice::OpenSilent()));
    auto source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = MakeBeep(440.0f, 0.1f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.02f);
    }
    EXPECT_FALSE(source->IsPlaying()) << "a 0.1 s clip has ended after 0.2 s";

    // A looping clip does not run out, so only the deactivation can end it.
    source->loop = true;
    source->Play();
    source->GameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "deactivating the object stops its sound";
}
