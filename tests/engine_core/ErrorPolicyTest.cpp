/*
 * Checks that an exception thrown by a component callback, a routine or an event handler is
 * logged, ends only the call that threw, and leaves the rest of the frame or raise running.
 * Thrower fails in one chosen callback and notes the others, so a test can compare the captured
 * log with the calls that got through. Most of the component tests pair or label objects by name,
 * because the log line is expected to hold class, callback and object name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Throws from the callback named in `throwIn`; notes every call that got through.
class Thrower : public Component {
    PW_COMPONENT(Thrower)
  public:
    std::string throwIn;
    std::vector<std::string>* notes = nullptr;

  protected:
    void Awake() override { Call("Awake"); }
    void OnEnable() override { Call("OnEnable"); }
    void Start() override { Call("Start"); }
    void Update() override { Call("Update"); }
    void LateUpdate() override { Call("LateUpdate"); }
    void OnDisable() override { Call("OnDisable"); }
    void OnDestroy() override { Call("OnDestroy"); }

  private:
    // The throw comes before the note, so a failed callback leaves no entry in notes. notes is
    // still null while AddComponent runs Awake and OnEnable, hence the check.
    void Call(const std::string& callback) {
        if (callback == throwIn) {
            throw std::runtime_error("broken " + callback);
        }
        if (notes) {
            notes->push_back(Owner().Name() + "." + callback);
        }
    }
};

class ErrorPolicyTest : public ::testing::Test {
  protected:
    // Awake and OnEnable have already run when throwIn is set here, so only later callbacks can be
    // made to throw through this helper.
    Handle<Thrower> Make(const std::string& name, const std::string& throwIn) {
        auto object = SceneObject::Create(name);
        auto component = object->AddComponent<Thrower>();
        component->notes = &notes;
        component->throwIn = throwIn;
        return component;
    }

    // The engine goes first on the way out, while what its components write to still exists.
    testing_support::LogCapture log;
    // Bound to log's own vector, so log has to be declared first. Members are destroyed in reverse
    // order: engine, then notes, then log.
    std::vector<std::string>& errors = log.errors;
    std::vector<std::string> notes;
    Engine engine;
};

TEST_F(ErrorPolicyTest, AThrowingCallbackEndsOnlyThatCallAndTheFrameGoesOn) {
    // Awake and OnEnable are left out because Make sets throwIn too late for them.
    for (const char* callback : {"Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(callback);
        errors.clear();
        notes.clear();
        auto bad = Make("bad", callback);
        auto good = Make("good", "");
        // Two frames, so that a component whose Start threw in the first is also stepped once
        // more. Update and LateUpdate can throw in both, which is why only the first error is
        // examined below.
        engine.Step(0.1f);
        engine.Step(0.1f);
        // The frame's end-of-frame destruction still runs after a throwing Update.
        Destroy(bad->GameObject());
        Destroy(good->GameObject());
        engine.Step(0.1f);
        // The handle must be empty even when OnDisable or OnDestroy was the callback that threw.
        EXPECT_FALSE(bad);
        EXPECT_FALSE(good);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(std::string("Thrower.") + callback + " on \"bad\""),
                  std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(std::string("broken ") + callback), std::string::npos);
        // The component after the broken one had all its calls.
        for (const char* expected : {"good.Update", "good.LateUpdate", "good.OnDestroy"}) {
            EXPECT_NE(std::find(notes.begin(), notes.end(), expected), notes.end()) << expected;
        }
    }
}

TEST_F(ErrorPolicyTest, AThrowingAwakeLeavesTheObjectInTheScene) {
    auto object = SceneObject::Create("bad");
    // An inactive object holds back Awake, which leaves time to set notes and throwIn before
    // SetActive(true) triggers it.
    object->SetActive(false);
    auto bad = object->AddComponent<Thrower>();
    bad->notes = &notes;
    bad->throwIn = "Awake";
    object->SetActive(true);
    // Exactly one error: throwIn matches Awake alone, so OnEnable, Start and Update do not throw.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Thrower.Awake on \"bad\""), std::string::npos) << errors[0];
    engine.Step(0.1f);
    EXPECT_TRUE(bad);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "bad.Update"), notes.end());
}

TEST_F(ErrorPolicyTest, ARoutineErrorNamesItsComponent) {
    auto holder = Make("holder", "");
    // The lambda is called on the spot and its closure dies with this statement, while the
    // coroutine lives on. It therefore captures nothing; a capture would dangle after the first
    // co_await.
    holder->StartRoutine([]() -> Routine {
        co_await WaitFrame{};
        throw std::runtime_error("routine broke");
    }());
    engine.Step(0.1f);
    engine.Step(0.1f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Thrower.routine on \"holder\": routine broke"), std::string::npos)
        << errors[0];
}

TEST(EventErrorTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    testing_support::LogCapture log;
    const std::vector<std::string>& errors = log.errors;
    Event<int> event;
    std::vector<int> seen;
    // Declared before the handler that captures it by reference; Add fills it in before the first
    // Raise reads it.
    Event<int>::Token second = 0;
    event.Add([&](int) { throw std::runtime_error("handler broke"); });
    second = event.Add([&](int value) {
        seen.push_back(value);
        event.Remove(second);
    });
    event.Add([&](int value) { seen.push_back(value * 10); });
    event.Raise(1);
    EXPECT_FALSE(event.IsRaising()) << "the raising count is back to zero";
    // The second handler adds 1 and the third adds 1 * 10, both after the first one threw.
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("handler broke"), std::string::npos);
    // The removal during the raise was compacted: the removed handler does not run again.
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

}  // namespace
