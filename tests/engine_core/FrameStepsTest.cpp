/*
 * Checks that only components overriding Update or LateUpdate are kept in the per-frame loop, and
 * that leaving the loop does not cost a component its Start. The small components count their own
 * calls, and the test compares the counts after stepping the engine with parts switched on and
 * off.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Starts, but has nothing to do per frame.
class Starter : public Component {
    PW_COMPONENT(Starter)
  public:
    int starts = 0;

  protected:
    void Start() override { ++starts; }
};

class Ticker : public Component {
    PW_COMPONENT(Ticker)
  public:
    int updates = 0;
    int lateUpdates = 0;

  protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

class LateOnly : public Component {
    PW_COMPONENT(LateOnly)
  public:
    int lateUpdates = 0;

  protected:
    void LateUpdate() override { ++lateUpdates; }
};

// Inherits Starter's declarations but ticks: it must stay in the loop.
class TickingStarter : public Starter {
  public:
    int updates = 0;

  protected:
    void Update() override { ++updates; }
};

TEST(FrameStepsTest, OnlyComponentsWithFrameStepsStayInTheLoop) {
    Engine engine;
    auto object = SceneObject::Create("Thing");
    auto starter = object->AddComponent<Starter>();
    auto ticker = object->AddComponent<Ticker>();
    auto late = object->AddComponent<LateOnly>();
    auto ticking = object->AddComponent<TickingStarter>();
    // Start alone does not count as a frame step, though it must still run once.
    EXPECT_FALSE(starter->HasFrameSteps());
    EXPECT_TRUE(ticker->HasFrameSteps());
    EXPECT_TRUE(late->HasFrameSteps());
    EXPECT_TRUE(ticking->HasFrameSteps());

    for (int i = 0; i < 3; ++i) {
        engine.Step(0.1f);
    }
    EXPECT_EQ(starter->starts, 1);
    EXPECT_EQ(ticker->updates, 3);
    EXPECT_EQ(ticker->lateUpdates, 3);
    EXPECT_EQ(late->lateUpdates, 3);
    EXPECT_EQ(ticking->updates, 3);

    // Switched off and on again: still started once, the others go on ticking.
    starter->SetEnabled(false);
    ticker->SetEnabled(false);
    engine.Step(0.1f);
    starter->SetEnabled(true);
    ticker->SetEnabled(true);
    // Off and on with no frame between, so no update is lost, but the components leave and
    // re-enter the active set.
    object->SetActive(false);
    object->SetActive(true);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(starter->starts, 1);
    // Three frames, none in the one while it was disabled, then two more: 3 + 0 + 2 = 5. LateOnly
    // was never disabled during a frame, so it reaches 3 + 1 + 2 = 6.
    EXPECT_EQ(ticker->updates, 5);
    EXPECT_EQ(late->lateUpdates, 6);
}

}  // namespace
