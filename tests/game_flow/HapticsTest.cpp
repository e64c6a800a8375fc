/*
 * Checks the path from a game event to a vibration: raising a level event makes the controller ask
 * the manager for a pattern, and a recording backend inside the engine's haptics system notes what
 * was played. The fixture builds that chain for each test over an in-memory settings store, so the
 * stored on/off switch and the minimum interval between patterns are tested without a device. Time
 * moves only through engine.Step, so a test decides how much of the interval has passed. A last
 * test, without the fixture, checks the conversion of pattern kinds into rumble strengths.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/settings/StoredSettings.h"
#include "game/board/Level.h"
#include "game/flow/haptics/HapticController.h"
#include "game/flow/haptics/HapticsManager.h"
#include "game/levels/LevelManager.h"

namespace game::test {
namespace {

constexpr float STEP = 0.05f;

class HapticsTest : public ::testing::Test {
  protected:
    // Members are initialised before this body runs, so the store and the engine already exist.
    // The store is also declared before the engine and therefore outlives it on the way down.
    HapticsTest() {
        engine::StoredSettings::SetCurrent(store.get());
        auto haptics = std::make_unique<engine::RecordingHaptics>();
        // The pointer is taken before the move below hands ownership to the haptics system;
        // afterwards it is the test's only way to the recorder.
        recorder = haptics.get();
        engine.AddSystem(std::make_unique<engine::HapticsSystem>(std::move(haptics)));
        // Set up inactive, as content is, so that the fields hold when the manager awakes.
        auto object = engine::SceneObject::Create("Managers");
        object->SetActive(false);
        manager = object->AddComponent<HapticsManager>();
        manager->minDelayBetweenTaptic = 0.1f;
        controller = object->AddComponent<HapticController>();
        controller->objectPartPlaceChangedHapticType = HapticPatternType::LightImpact;
        controller->winHapticType = HapticPatternType::Success;
        object->SetActive(true);
    }
    ~HapticsTest() override { engine::StoredSettings::SetCurrent(nullptr); }

    size_t Played() const { return recorder->Played().size(); }

    std::unique_ptr<engine::StoredSettings> store = engine::StoredSettings::OpenInMemory();
    engine::Engine engine;
    engine::RecordingHaptics* recorder = nullptr;
    engine::Handle<HapticsManager> manager;
    engine::Handle<HapticController> controller;
};

TEST_F(HapticsTest, OnByDefaultAndTheSettingIsStoredAsAnInteger) {
    EXPECT_TRUE(HapticsManager::IsHapticEnable());
    HapticsManager::SetIsHapticEnable(false);
    EXPECT_EQ(store->GetInt("is_haptic_enabled", 1), 0);
    EXPECT_FALSE(HapticsManager::IsHapticEnable());
    // A value that is neither 0 nor 1 shows that the setting is compared with 1 and not merely
    // tested for being non-zero.
    store->SetInt("is_haptic_enabled", 2);
    EXPECT_FALSE(HapticsManager::IsHapticEnable()) << "only 1 is on";
}

TEST_F(HapticsTest, TheFirstRequestPlaysAndOnesInsideTheIntervalAreDropped) {
    EXPECT_EQ(recorder->Initializations(), 1);
    Level::OnObjectPlaceChanged.Raise();
    ASSERT_EQ(Played(), 1u);
    EXPECT_EQ(recorder->Played()[0].kind, engine::HapticKind::LightImpact);
    engine.Step(STEP);
    Level::OnObjectPlaceChanged.Raise();  // 0.05 s later
    EXPECT_EQ(Played(), 1u);
    engine.Step(STEP);
    engine.Step(STEP);
    Level::OnObjectPlaceChanged.Raise();  // 0.15 s after the first: plays, not queued
    EXPECT_EQ(Played(), 2u);
}

TEST_F(HapticsTest, SettingOffPlaysNothingAndKeepsTheDelay) {
    HapticsManager::SetIsHapticEnable(false);
    engine.Step(STEP);
    const float before = HapticsManager::CurrentDelay();
    Level::OnObjectPlaceChanged.Raise();
    EXPECT_EQ(Played(), 0u);
    EXPECT_FLOAT_EQ(HapticsManager::CurrentDelay(), before);
}

TEST_F(HapticsTest, LevelEndPlaysWhateverTheResultOnceTheIntervalHasPassed) {
    Level::OnObjectPlaceChanged.Raise();
    // The interval is shared between events: the place change has just used it, so this request is
    // dropped although it asks for a different pattern.
    LevelManager::OnLevelEnded.Raise(false, ChunkType::Game, 0, false, 0.5f);
    EXPECT_EQ(Played(), 1u) << "a part moved just before";
    // Three steps of 0.05 s make 0.15 s, which is past the 0.1 s interval.
    for (int i = 0; i < 3; ++i) {
        engine.Step(STEP);
    }
    LevelManager::OnLevelEnded.Raise(false, ChunkType::Game, 0, false, 0.5f);
    ASSERT_EQ(Played(), 2u);
    EXPECT_EQ(recorder->Played()[1].kind, engine::HapticKind::Success);
}

TEST_F(HapticsTest, ADestroyedControllerListensNoMore) {
    engine::DestroyImmediate(engine::Handle<engine::Component>(controller.Get()));
    Level::OnObjectPlaceChanged.Raise();
    EXPECT_EQ(Played(), 0u);
}

TEST(RumbleTest, EveryPatternButNoneRumbles) {
    // The cast covers kinds 0 to 6. None is checked apart below, as it must give no duration at
    // all.
    for (int kind = 0; kind < 7; ++kind) {
        const auto rumble = engine::RumbleOf(static_cast<engine::HapticKind>(kind));
        EXPECT_GT(rumble.milliseconds, 0) << kind;
        EXPECT_GT(rumble.low + rumble.high, 0.0f) << kind;
    }
    EXPECT_EQ(engine::RumbleOf(engine::HapticKind::None).milliseconds, 0);
    EXPECT_GT(engine::RumbleOf(engine::HapticKind::HeavyImpact).low,
              engine::RumbleOf(engine::HapticKind::LightImpact).low);
}

}  // namespace
}  // namespace game::test
