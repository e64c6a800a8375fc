/*
 * Checks how queued pointer and key changes become the input state of each frame. Tests fill the
 * queue, run engine steps and read the static Input functions. A step applies changes in order but
 * stops at one that would hide an earlier change, such as a release right after its press, and
 * leaves the rest for later frames. That way a quick tap is still seen as a press and then a
 * release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
  protected:
    // Injection throws unless the engine has an input system, so it is added before any test body
    // runs.
    InputTest() { engine.AddSystem(std::make_unique<InputSystem>()); }

    // "down", "held", "up" or "-" for the primary button after one frame.
    std::string Frame() {
        engine.Step(1 / 60.f);
        if (Input::GetMouseButtonDown(0)) {
            // The frame of a press must also report the button as held, and the frame of a release
            // must not. The words with a question mark stand for contradictions and match no
            // expected sequence.
            return Input::GetMouseButton(0) ? "down" : "down?";
        }
        if (Input::GetMouseButtonUp(0)) {
            return Input::GetMouseButton(0) ? "up?" : "up";
        }
        return Input::GetMouseButton(0) ? "held" : "-";
    }

    Engine engine;
};

using Frames = std::vector<std::string>;

}  // namespace

TEST_F(InputTest, PressHoldRelease) {
    EXPECT_EQ(Frame(), "-");
    InputSystem::Inject().PointerDown({100, 200});
    EXPECT_EQ(Frame(), "down");
    EXPECT_EQ(Input::MousePosition(), Vector3(100, 200, 0));
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Frame(), "held");
    InputSystem::Inject().PointerMove({110, 190});
    EXPECT_EQ(Frame(), "held");
    // The movement since the last frame: 110 - 100 and 190 - 200.
    EXPECT_EQ(Input::MouseDelta(), Vector2(10, -10));
    InputSystem::Inject().PointerUp();
    EXPECT_EQ(Frame(), "up");
    // The touch still counts in the frame of its release and is gone one frame later.
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::MousePosition(), Vector3(110, 190, 0));
    EXPECT_EQ(Frame(), "-");
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ChangesQueuedForOneFrameAreSpreadOverFrames) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*queue)(InputQueue&);
        Frames frames;
    };
    const Case cases[] = {
        {"press and release",
         [](InputQueue& q) {
             q.PointerDown({1, 1});
             q.PointerUp();
         },
         {"down", "up", "-"}},
        {"tap twice",
         [](InputQueue& q) {
             q.PointerDown({1, 1});
             q.PointerUp();
             q.PointerDown({2, 2});
             q.PointerUp();
         },
         {"down", "up", "down", "up", "-"}},
        {"release where moved",
         [](InputQueue& q) {
             q.PointerDown({1, 1});
             q.PointerUp({5, 5});
         },
         {"down", "up", "-"}},
        {"repeated press is one press",
         [](InputQueue& q) {
             q.PointerDown({1, 1});
             q.PointerDown({1, 1});
         },
         {"down", "held", "held"}},
        {"release without press", [](InputQueue& q) { q.PointerUp(); }, {"-", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one input system, and the repeated press case ends with the button still
        // held, so the state has to be cleared first.
        InputSystem::Find()->Reset();
        c.queue(InputSystem::Inject());
        Frames seen;
        // Runs exactly as many frames as the case lists, so trailing entries also check that
        // nothing more happens.
        for (size_t i = 0; i < c.frames.size(); ++i) {
            seen.push_back(Frame());
        }
        EXPECT_EQ(seen, c.frames);
    }
}

TEST_F(InputTest, PressIsSeenWhereItHappened) {
    auto& queue = InputSystem::Inject();
    queue.PointerMove({5, 5});
    queue.PointerDown({10, 20});
    queue.PointerMove({30, 40});
    queue.PointerUp({50, 60});
    // The first move and the press share a frame. The second move waits, or the press would be
    // reported at (30, 40) instead of (10, 20).
    EXPECT_EQ(Frame(), "down");
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 20, 0));
    EXPECT_EQ(Frame(), "up");
    EXPECT_EQ(Input::MousePosition(), Vector3(50, 60, 0));
    // Both the later move and the release fitted into the second frame, so nothing is left over.
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(InputTest, KeysKeepTheirOrderWithThePointer) {
    auto& queue = InputSystem::Inject();
    queue.KeyDown(KeyCode::W);
    queue.KeyUp(KeyCode::W);
    queue.KeyDown(KeyCode::Escape);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    // Escape came after the deferred release of W, so it waits too.
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    engine.Step(1 / 60.f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // Escape goes down in the same frame in which W is released, because the two don't hide each
    // other.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine.Step(1 / 60.f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, StateIsAppliedOncePerFrame) {
    InputSystem* input = InputSystem::Find();
    input->Queue().PointerDown({1, 1});
    input->Queue().PointerUp();
    engine.Step(1 / 60.f);
    input->ApplyFrame();  // a second call in the same frame changes nothing
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The release is still waiting. Had the second call taken more from the queue, the press would
    // have lost its frame.
    EXPECT_EQ(input->Queue().Pending(), 1u);
}

TEST_F(InputTest, BadArgumentsAreRejected) {
    auto& queue = InputSystem::Inject();
    EXPECT_THROW(queue.PointerDown({0, 0}, 3), std::invalid_argument);
    EXPECT_THROW(queue.PointerUp(-1), std::invalid_argument);
    EXPECT_THROW(queue.KeyDown(KeyCode::None), std::invalid_argument);
    // The limit itself is already out of range.
    EXPECT_THROW(queue.KeyDown(static_cast<KeyCode>(KEY_CODE_LIMIT)), std::invalid_argument);
    // A rejected call throws without leaving anything in the queue.
    EXPECT_EQ(queue.Pending(), 0u);
    // Reading is lenient where queueing is strict: an unknown button or key just reads as not
    // pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-4)));
}

TEST(InputWithoutSystem, ReadsNothingAndRefusesInjection) {
    // Injection fails both with no engine at all and with an engine that lacks the input system.
    EXPECT_THROW(InputSystem::Inject(), std::logic_error);
    Engine engine;
    EXPECT_THROW(InputSystem::Inject(), std::logic_error);
    engine.Step(1 / 60.f);
    // Reads don't throw without the system; they give an unpressed button and a zero position.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(0.0f));
}
