/*
 * Checks when coroutine routines run, wait and end. Runner's coroutines append to its steps list;
 * a test hands one to StartRoutine, advances the engine frame by frame, and reads steps or the
 * engine's routine count. Because a routine belongs to the component that started it, the tests
 * also switch off, stop or destroy that owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Runner : public Component {
    PW_COMPONENT(Runner)
  public:
    std::vector<std::string> steps;
    bool flag = false;

    Routine Frames() {
        steps.push_back("begin");
        co_await WaitFrame{};
        steps.push_back("frame 1");
        co_await WaitFrame{};
        steps.push_back("frame 2");
    }
    // Notes the frame number on waking, which lets a test tell exactly which frame ended the wait.
    Routine Seconds(float seconds) {
        co_await WaitSeconds{seconds};
        steps.push_back("after " + std::to_string(Time::FrameCount()));
    }
    Routine Until() {
        // The condition captures the Runner itself, so it may only be polled while the component
        // exists.
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("flag");
    }
    // Never returns by itself. A steps list that keeps growing means that the routine is still
    // being resumed.
    Routine Forever() {
        while (true) {
            steps.push_back("tick");
            co_await WaitFrame{};
        }
    }
    Routine Throws() {
        // Waiting first puts the throw inside Engine::Step and not inside StartRoutine.
        co_await WaitFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    Handle<Runner> Make() { return SceneObject::Create("runner")->AddComponent<Runner>(); }
    Engine engine;
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    auto runner = Make();
    runner->StartRoutine(runner->Frames());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));
    engine.Step(0.016f);
    EXPECT_EQ(runner->steps.back(), "frame 1");
    engine.Step(0.016f);
    EXPECT_EQ(runner->steps.back(), "frame 2");
    // The routine already ended with "frame 2"; one more frame makes sure that nothing is left to
    // resume.
    engine.Step(0.016f);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTime) {
    auto runner = Make();
    runner->StartRoutine(runner->Seconds(0.1f));
    engine.Step(0.05f);
    EXPECT_TRUE(runner->steps.empty());
    Time::SetTimeScale(0.0f);
    engine.Step(0.05f);
    EXPECT_TRUE(runner->steps.empty()) << "time scale 0 holds scaled waits";
    Time::SetTimeScale(1.0f);
    engine.Step(0.05f);
    // The frames add 0.05, then 0 at time scale 0, then 0.05, so the 0.1 seconds are full in frame
    // 3.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"after 3"}));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsAFrame) {
    auto runner = Make();
    runner->StartRoutine(runner->Seconds(0.0f));
    EXPECT_TRUE(runner->steps.empty());
    engine.Step(0.01f);
    EXPECT_EQ(runner->steps.size(), 1u);
}

TEST_F(RoutineTest, WaitUntilCondition) {
    auto runner = Make();
    runner->StartRoutine(runner->Until());
    engine.Step(0.01f);
    engine.Step(0.01f);
    EXPECT_TRUE(runner->steps.empty());
    runner->flag = true;
    engine.Step(0.01f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, StoppedByDeactivationDestructionOrStop) {
    struct Case {
        const char* name;
        std::function<void(Handle<Runner>, RoutineHandle)> stop;
        // True if the action must end the routine, false if the routine has to keep ticking.
        bool stops;
    };
    const Case cases[] = {
        {"deactivate", [](Handle<Runner> r, RoutineHandle) { r->GameObject()->SetActive(false); },
         true},
        {"deactivate parent",
         [](Handle<Runner> r, RoutineHandle) {
             auto parent = SceneObject::Create("parent");
             // The runner's own active flag is not touched; the routine has to stop because of the
             // parent alone.
             r->GameObject()->SetParent(parent);
             parent->SetActive(false);
         },
         true},
        {"stop", [](Handle<Runner> r, RoutineHandle h) { r->StopRoutine(h); }, true},
        {"stop all", [](Handle<Runner> r, RoutineHandle) { r->StopAllRoutines(); }, true},
        {"disable component only", [](Handle<Runner> r, RoutineHandle) { r->SetEnabled(false); },
         false},
    };
    for (const auto& c : cases) {
        auto runner = Make();
        RoutineHandle handle = runner->StartRoutine(runner->Forever());
        engine.Step(0.01f);
        // Two ticks by now: one from StartRoutine and one from the first frame. After two more
        // frames the count is still 2 if the routine was stopped, or 4 if it runs on.
        const size_t before = runner->steps.size();
        c.stop(runner, handle);
        engine.Step(0.01f);
        engine.Step(0.01f);
        EXPECT_EQ(runner->steps.size() == before, c.stops) << c.name;
        // Needed by the case that does not stop the routine: destroying the owner ends it there
        // too, so each case leaves a count of 0 for the next.
        DestroyImmediate(runner->GameObject());
        engine.Step(0.01f);
        EXPECT_EQ(engine.RoutineCount(), 0u) << c.name;
    }
}

TEST_F(RoutineTest, DestroyedOwnerStopsItsRoutine) {
    auto runner = Make();
    runner->StartRoutine(runner->Forever());
    // Destruction waits for the end of the frame, so the routine's owner still exists when the
    // first Step begins.
    Destroy(runner->GameObject());
    engine.Step(0.01f);
    engine.Step(0.01f);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutine) {
    auto runner = Make();
    runner->GameObject()->SetActive(false);
    // Calling Forever only creates the coroutine; its body does not run until it is started. A
    // refused start therefore returns an empty handle and leaves steps empty.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()));
    EXPECT_TRUE(runner->steps.empty());
}

TEST_F(RoutineTest, ErrorInRoutineEndsOnlyThatRoutine) {
    auto runner = Make();
    runner->StartRoutine(runner->Throws());
    runner->StartRoutine(runner->Forever());
    EXPECT_NO_THROW(engine.Step(0.01f));
    engine.Step(0.01f);
    // Throws ended in the first frame, and only Forever is left.
    EXPECT_EQ(engine.RoutineCount(), 1u);
}
