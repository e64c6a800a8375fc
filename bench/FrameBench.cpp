// One steady frame of the game's main scene with a level on the board, as the scene grows:
// Arg 1 is the scene as it is, 10 and 100 add nine and ninety-nine times as many idle
// objects (each with a UI element and a collider, like windows and parts at rest). The
// frame's cost should not grow with them.
#include <benchmark/benchmark.h>

#include "GameBench.h"

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"

namespace {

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
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(objects + extra);
}
BENCHMARK(BM_SteadyFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
