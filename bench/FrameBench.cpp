// One steady frame of the game's main scene with a level on the board and the menu open over
// it (as every level starts), as the scene grows: Arg 1 is the scene as it is, 10 and 100 add
// nine and ninety-nine times as many idle objects (each with a UI element and a collider,
// like windows and parts at rest). The frame's cost should not grow with them. Every bench
// counts the heap allocations of its frames, which should be none.
#include <benchmark/benchmark.h>

#include <string>

#include "GameBench.h"
#include "support/AllocationCount.h"

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace {

// The benchmark's loop, a frame an iteration: the heap allocations a frame made.
double StepFrames(benchmark::State& state, engine::Engine& engine) {
    const std::uint64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
    return static_cast<double>(testing_support::AllocationCount() - before) /
           static_cast<double>(state.iterations());
}

// The game in play: its first level shown, the menu closed by a touch, the pointer resting.
bool StartPlaying(app::GameSession& session, const std::string& name) {
    if (!bench::StartGame(session, name)) {
        return false;
    }
    for (int i = 0; i < 120; ++i) {
        session.Engine().Step(1.0f / 60.0f);
    }
    bench::TouchBoard(session);
    return true;
}

size_t CountObjects(const engine::SceneObject& object) {
    size_t count = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        count += CountObjects(object.Child(i));
    }
    return count;
}

void BM_SteadyFrame(benchmark::State& state) {
    app::GameSession session;
    if (!bench::StartGame(session, "frame")) {
        state.SkipWithError("the game did not reach its first level");
        return;
    }
    engine::Engine& engine = session.Engine();
    for (int i = 0; i < 120; ++i) {
        engine.Step(1.0f / 60.0f);  // the level is made and shown
    }
    size_t objects = 0;
    for (engine::Scene* scene : engine.SearchedScenes()) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            objects += CountObjects(scene->Root(i));
        }
    }
    const size_t extra = objects * static_cast<size_t>(state.range(0) - 1);
    auto filler = engine::SceneObject::Create("Filler");
    for (size_t i = 0; i < extra; i += 2) {
        auto group = engine::SceneObject::Create("Group", filler);
        group->AddComponent<engine::RectTransform>();
        engine::SceneObject::Create("Item", group)->AddComponent<engine::BoxCollider>();
    }
    engine.Step(1.0f / 60.0f);
    // Taken before the counters are filled in: they allocate too.
    const double allocations = StepFrames(state, engine);
    state.counters["objects"] = static_cast<double>(objects + extra);
    state.counters["allocs_per_frame"] = allocations;
}
BENCHMARK(BM_SteadyFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The steady frame in the middle of a level: the player's first touch has closed the menu,
// the game window is open, and the pointer rests where it let go.
void BM_SteadyFrameInPlay(benchmark::State& state) {
    app::GameSession session;
    if (!StartPlaying(session, "frame-in-play")) {
        state.SkipWithError("the game did not reach its first level");
        return;
    }
    state.counters["allocs_per_frame"] = StepFrames(state, session.Engine());
}
BENCHMARK(BM_SteadyFrameInPlay)->Unit(benchmark::kMicrosecond);

// The steady frame in play (the menu closed, the pointer resting) with idle UI elements on the
// game's canvas: Arg 0 without them, 1000 elements in chains 10 deep (a plain element, or
// Arg 1 below each an image that takes no hits, Arg 2 one that does, far from the pointer).
// Nothing about them changes, so the frame should cost what it does without them. (With the
// menu open its pulsing buttons move every frame, and the pointer's hit is cast again.)
void BM_IdleUiElements(benchmark::State& state) {
    app::GameSession session;
    if (!StartPlaying(session, "idle-ui")) {
        state.SkipWithError("the game did not reach its first level");
        return;
    }
    engine::Engine& engine = session.Engine();
    const int count = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    if (count > 0) {
        auto canvas = engine.FindObjectOfType<engine::Canvas>();
        if (!canvas) {
            state.SkipWithError("the game has no canvas");
            return;
        }
        for (int chain = 0; chain < count / 10; ++chain) {
            auto parent = canvas->GameObject();
            for (int depth = 0; depth < 10; ++depth) {
                auto object = engine::SceneObject::Create("Idle", parent);
                auto rect = object->AddComponent<engine::RectTransform>();
                rect->SetAnchorMin({0.0f, 0.0f});
                rect->SetAnchorMax({1.0f, 1.0f});
                rect->SetSizeDelta({-4.0f, -4.0f});
                if (kind > 0) {
                    object->AddComponent<engine::UiImage>()->raycastTarget = kind == 2;
                    rect->SetAnchoredPosition({-5000.0f, -5000.0f});
                }
                parent = object;
            }
        }
    }
    for (int i = 0; i < 10; ++i) {
        engine.Step(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] = StepFrames(state, engine);
}
BENCHMARK(BM_IdleUiElements)
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
