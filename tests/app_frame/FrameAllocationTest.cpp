#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/GameSession.h"
#include "engine/input/InputSystem.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/WindowManager.h"
#include "support/AllocationCount.h"
#include "support/MainSceneSession.h"

namespace {

using testing_support::FRAME_STEP;

bool IsOpen(game::WindowType type) {
    const auto& open = game::WindowManager::Instance().ActiveWindows();
    return std::any_of(open.begin(), open.end(), [type](const auto& window) {
        return window && window->WindowType() == type;
    });
}

// Heap allocations made by `frames` frames.
std::uint64_t AllocationsOver(app::GameSession& session, int frames) {
    const std::uint64_t before = testing_support::AllocationCount();
    for (int i = 0; i < frames; ++i) {
        session.Engine().Step(FRAME_STEP);
    }
    return testing_support::AllocationCount() - before;
}

// A frame in which nothing new happens allocates nothing: with the menu open over a new
// level (its buttons pulse for ever, the decorations drift) and in the middle of the level
// once the first touch has closed it, the pointer resting where it let go. Ten seconds each,
// after two to settle: several pulses and turns of every decoration.
TEST(FrameAllocationTest, SteadyFramesAllocateNothing) {
    app::GameSession session;
    // The build's own service addresses, as the benches run: none in a test build, so no
    // request is retried during the counted frames.
    app::Options options = testing_support::FreshSessionOptions("app_frame", 1);
    options.contentDir = PW_SOURCE_CONTENT;
    ASSERT_TRUE(session.Start(options, false));
    ASSERT_TRUE(testing_support::WaitForPlayableLevel(session));
    testing_support::RunFor(session, 2.0f);
    ASSERT_TRUE(IsOpen(game::WindowType::MenuScreen));
    EXPECT_EQ(AllocationsOver(session, 600), 0u) << "with the menu open";

    const engine::Vector2 corner(8.0f, 8.0f);  // on the board, away from the menu's buttons
    engine::InputSystem::Inject().PointerDown(corner);
    session.Engine().Step(FRAME_STEP);
    engine::InputSystem::Inject().PointerUp(corner);
    testing_support::RunFor(session, 2.0f);
    ASSERT_FALSE(IsOpen(game::WindowType::MenuScreen));
    ASSERT_TRUE(IsOpen(game::WindowType::GameScreen));
    EXPECT_EQ(AllocationsOver(session, 600), 0u) << "in the middle of the level";
}

}  // namespace
