/*
 * Checks how a particle system emits, ages and clears its particles by stepping a real engine in
 * fixed slices of simulated time. Make builds a system with known settings that the tests then
 * adjust, Play starts it, and Run moves time on. The expected values follow from 100 particles a
 * second, half a second of emission and a lifetime of exactly one second.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace {
class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::InitState(7); }
    Handle<ParticleSystem> Make(Handle<SceneObject> parent = nullptr) {
        auto system = SceneObject::Create("fx", parent)->AddComponent<ParticleSystem>();
        system->emissionRate = 100.0f;
        system->duration = 0.5f;
        system->startLifetime = {1.0f, 1.0f};
        return system;
    }
    void Run(float seconds) {
        // The small margin absorbs float error in the sum: Run(0.25f) takes five steps of 0.05,
        // not a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            engine.Step(0.05f);
        }
    }
    Engine engine;
};
}  // namespace

TEST_F(ParticleTest, OneShotStopsEmittingAfterDurationAndParticlesLiveOut) {
    auto system = Make();
    system->burstCount = 5;
    system->Play();
    // The burst is there straight after Play, before any step.
    EXPECT_EQ(system->Particles().size(), 5u);
    Run(0.25f);
    EXPECT_TRUE(system->IsEmitting());
    Run(0.35f);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    // This reaches 1.8 seconds in total; the last particles, born at about 0.5, have died by about
    // 1.5.
    Run(1.2f);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, LoopingKeepsEmitting) {
    auto system = Make();
    system->SetLoop(true);
    system->Play();
    Run(2.0f);
    EXPECT_TRUE(system->IsEmitting());
    // With a one-second lifetime about 100 particles are alive at a time, so 50 leaves a wide
    // margin.
    EXPECT_GT(system->Particles().size(), 50u);
}

TEST_F(ParticleTest, StopAndClearReachChildren) {
    auto parent = Make();
    auto child = Make(parent->GameObject());
    parent->SetLoop(true);
    child->SetLoop(true);
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Run(0.2f);
    parent->Stop();
    EXPECT_FALSE(child->IsEmitting());
    EXPECT_FALSE(child->Particles().empty()) << "stopping lets live particles finish";
    parent->Clear();
    EXPECT_TRUE(child->Particles().empty());
    EXPECT_TRUE(parent->Particles().empty());
}

TEST_F(ParticleTest, ColourFadesOverLifetime) {
    auto system = Make();
    system->burstCount = 1;
    // With no steady emission the burst particle is the only one, so index 0 is known to be half a
    // second old.
    system->emissionRate = 0;
    system->startColor = Color(1, 0, 0, 1);
    system->endColor = Color(1, 0, 0, 0);
    system->Play();
    Run(0.5f);
    ASSERT_EQ(system->Particles().size(), 1u);
    EXPECT_NEAR(system->Particles()[0].color.a, 0.5f, 0.01f);
}
