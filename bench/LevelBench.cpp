/*
 * Times three steps of level making separately: choosing chunk paths against a settings file,
 * merging ground meshes, and sampling a Bezier curve. The choice runs on a made-up catalogue and
 * installs its own store as the current one for the length of the run. The merge gives one shared
 * grid mesh to five filters at different positions. Inputs are built before the timed loops, so
 * set-up is not in the results.
 */
#include <benchmark/benchmark.h>

#include "ScratchDir.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/settings/StoredSettings.h"
#include "game/common/BezieCurve.h"
#include "game/levels/Generator.h"
#include "game/levels/MeshCombiner.h"

namespace {

constexpr int GROUP_SIZE = 60;

// A catalogue of five groups of GROUP_SIZE paths, three chunks a level, a ten-level window.
std::shared_ptr<game::Generator> MakeCatalogue() {
    auto generator = std::make_shared<game::Generator>();
    generator->levelsCountForGroup = 10;
    generator->levelsCountForNotRepeatChunks = 10;
    // Equal bounds leave the random count no room to vary, so the iterations do comparable work.
    generator->chunksCountInfo.isRandomChunksCount = true;
    generator->chunksCountInfo.minChunksCount = 3;
    generator->chunksCountInfo.maxChunksCount = 3;
    for (int g = 0; g < 5; ++g) {
        // The loop number is both the enum value and part of the path. Group 2 with i = 7 gives
        // "Chunks/2/chunk_7", so no two paths in the catalogue are equal.
        const auto group = static_cast<game::ChunkGroup>(g);
        generator->chunkGroupsSequence.push_back(group);
        game::ChunkPathsByGroup record{group, {}};
        for (int i = 0; i < GROUP_SIZE; ++i) {
            record.paths.push_back("Chunks/" + std::to_string(g) + "/chunk_" + std::to_string(i));
        }
        // The paths are copied into the flat list before the record is moved from below; after the
        // move, record.paths could no longer be relied on.
        generator->allChunks.insert(generator->allChunks.end(), record.paths.begin(),
                                    record.paths.end());
        generator->chunkPathsByGroups.push_back(std::move(record));
    }
    return generator;
}

// The catalogue's part of making a level on a store file: choose (saving the choice),
// record the used paths, complete. Loading the chunk assets is not included.
void BM_LevelChoiceOnStoreFile(benchmark::State& state) {
    const bench::ScratchDir dir("levels");
    auto store = engine::StoredSettings::Open(dir.path / "settings.db");
    engine::StoredSettings::SetCurrent(store.get());
    // A fixed seed, so that runs draw the same random sequence.
    engine::Random::InitState(1);
    auto generator = MakeCatalogue();

    // Grows by one per iteration and is not reset inside the run, so each iteration asks for a new
    // level and builds on the choices saved by the ones before it.
    int level = 1;
    for (auto _ : state) {
        bool withEnd = false;
        bool withStart = false;
        std::vector<std::string> paths =
            generator->GetChunkPathsByLevelNumber(level, withEnd, withStart);
        game::ExcludedPaths excluded = generator->GetExcludedPaths();
        for (const std::string& path : paths) {
            excluded.Set(path, level);
        }
        generator->SetExcludedPaths(excluded);
        generator->LevelCompleted(level, game::ChunkType::Game);
        benchmark::DoNotOptimize(paths);
        ++level;
    }
    // The current store was set from a raw pointer, so it is cleared before the store is
    // destroyed. The store in turn goes before dir, which is declared first and so is destroyed
    // last.
    engine::StoredSettings::SetCurrent(nullptr);
    store.reset();
}
BENCHMARK(BM_LevelChoiceOnStoreFile)->Unit(benchmark::kMicrosecond);

// A flat grid of quads, two sub-meshes.
std::shared_ptr<engine::Mesh> GridMesh(int side) {
    // Holds (side + 1) squared vertices, stored row by row along z; side 64 gives 4225. The side
    // must be above zero because the uvs divide by it.
    auto mesh = std::make_shared<engine::Mesh>();
    for (int z = 0; z <= side; ++z) {
        for (int x = 0; x <= side; ++x) {
            mesh->positions.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
            mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
            mesh->uvs.emplace_back(static_cast<float>(x) / side, static_cast<float>(z) / side);
        }
    }
    mesh->subMeshes.resize(2);
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            // i is the quad's corner at (x, z) and up the one a row further in z. With side 2, the
            // quad at (1, 1) has i = 4 and up = 7, giving triangles 4, 7, 5 and 5, 7, 8. It goes
            // to sub-mesh 0, since 1 + 1 is even; the two sub-meshes alternate like a
            // chequerboard.
            const auto i = static_cast<std::uint32_t>(z * (side + 1) + x);
            const auto up = i + static_cast<std::uint32_t>(side + 1);
            auto& triangles = mesh->subMeshes[static_cast<size_t>((x + z) % 2)];
            triangles.insert(triangles.end(), {i, up, i + 1, i + 1, up, up + 1});
        }
    }
    return mesh;
}

// Merging the grounds of a five-chunk level, each a 64 x 64 quad grid.
void BM_CombineFiveGrounds(benchmark::State& state) {
    engine::Engine engine;
    const auto mesh = GridMesh(64);
    std::vector<engine::Handle<engine::MeshFilter>> filters;
    for (int i = 0; i < 5; ++i) {
        auto object = engine::SceneObject::Create("Ground");
        // Each grid spans 0 to 64 in z, so steps of 64 lay the five edge to edge.
        object->SetPosition({0.0f, 0.0f, 64.0f * static_cast<float>(i)});
        filters.push_back(object->AddComponent<engine::MeshFilter>());
        filters.back()->SetSharedMesh(mesh);
    }
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (auto _ : state) {
        auto combined = game::MeshCombiner::CombineMeshes(filters, false, materials);
        benchmark::DoNotOptimize(combined);
    }
    // Items are input vertices: 5 x 4225 = 21125 per iteration.
    state.SetItemsProcessed(state.iterations() * 5 * static_cast<int64_t>(mesh->VertexCount()));
}
BENCHMARK(BM_CombineFiveGrounds)->Unit(benchmark::kMicrosecond);

// A coin flight's curve: four control points sampled at 1/60 steps.
void BM_BezierSamples(benchmark::State& state) {
    const std::vector<engine::Vector3> points{{0, 0, 0}, {1, 3, 0}, {4, 3, 0}, {5, 0, 0}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::BezieCurve::GetPositionsByBeziePoints(points, 1.0f / 60.0f));
    }
}
BENCHMARK(BM_BezierSamples);

}  // namespace
