/*
 * Measures reading a chunk prefab from disk and copying one already loaded. BenchContent builds a
 * chunk of 25 parts from small components defined here, writes it and one mesh per part into a
 * temporary content root, and points the shared Resources and ComponentRegistry at them. Each
 * benchmark then loads the chunk by its resource path. Because that state is shared by the
 * process, a BenchContent must outlive whatever is loaded through it, and two must not be alive
 * together.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BinaryMeshFile.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// Laid out as 5 by 5; the divisions by 5 below depend on that width. It also scales the item
// counts, so the reported rate is in parts rather than whole chunks.
constexpr int PART_COUNT = 25;

// The chunk lists its parts and each part points back at the chunk, so the prefab has object
// references in both directions to save, load and copy.
class AssetBenchChunk : public Component {
    PW_COMPONENT(AssetBenchChunk)
  public:
    std::vector<Handle<SceneObject>> parts;
    float gap = 0.05f;
    void Visit(FieldVisitor& v) override {
        v.Field("parts", parts);
        v.Field("gap", gap);
    }
};

class AssetBenchPart : public Component {
    PW_COMPONENT(AssetBenchPart)
  public:
    int column = 0;
    int row = 0;
    Vector3 home{0.0f};
    Handle<AssetBenchChunk> chunk;
    void Visit(FieldVisitor& v) override {
        v.Field("column", column);
        v.Field("row", row);
        v.Field("home", home);
        v.Field("chunk", chunk);
    }
};

class AssetBenchMeshFilter : public Component {
    PW_COMPONENT(AssetBenchMeshFilter)
  public:
    std::shared_ptr<Mesh> mesh;
    void Visit(FieldVisitor& v) override { v.Field("mesh", mesh); }
};

class AssetBenchCollider : public Component {
    PW_COMPONENT(AssetBenchCollider)
  public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    int layer = 0;
    void Visit(FieldVisitor& v) override {
        v.Field("center", center);
        v.Field("size", size);
        v.Field("layer", layer);
    }
};

// A cube of 24 vertices and 12 triangles, like one voxel part.
std::shared_ptr<Mesh> CubeMesh(float offset) {
    // Faces do not share vertices, because each corner carries its face's own normal and a cube
    // corner has three of them: 6 faces of 4 vertices and 2 triangles.
    auto made = std::make_shared<Mesh>();
    Mesh& mesh = *made;
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    std::vector<std::uint32_t> indices;
    for (const auto& n : normals) {
        // Any axis lying in the face will do: y for the two x faces, x for the others. It is never
        // parallel to n, so the cross product gives a proper second axis.
        const Vector3 u = n.x != 0 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        const Vector3 w = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (int corner = 0; corner < 4; ++corner) {
            // The two bits of the corner number pick the sides: 0 is (-0.5, -0.5), 1 is (0.5,
            // -0.5), 2 is (-0.5, 0.5) and 3 is (0.5, 0.5).
            const float a = (corner & 1) ? 0.5f : -0.5f;
            const float b = (corner & 2) ? 0.5f : -0.5f;
            mesh.positions.push_back(n * 0.5f + u * a + w * b + Vector3(offset, 0, 0));
            mesh.normals.push_back(n);
            mesh.colors.push_back(Color(0.2f, 0.5f, 0.8f, 1.0f));
            mesh.uvs.push_back({a + 0.5f, b + 0.5f});
        }
        // Both triangles share the edge between corners 1 and 2 and run counter-clockwise seen
        // from outside, as u cross w equals n. For the third face base is 8, giving 8, 9, 10 and
        // 10, 9, 11.
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    mesh.subMeshes.push_back(std::move(indices));
    return made;
}

// Writes the chunk prefab and its meshes into a temporary content root.
class BenchContent {
  public:
    BenchContent()
        : root(std::filesystem::temp_directory_path() /
               ("pw-bench-assets-" + std::to_string(getpid()))) {
        // The process id keeps parallel runs apart, but ids are reused, so leftovers of an earlier
        // run are cleared first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        Prepare();
        auto& registry = ComponentRegistry::Default();
        registry.Register<AssetBenchChunk>();
        registry.Register<AssetBenchPart>();
        registry.Register<AssetBenchMeshFilter>();
        registry.Register<AssetBenchCollider>();

        // This object exists only to be saved. It goes away with the constructor, and the
        // benchmarks work on what they load from the file.
        SceneObject chunkObject("Chunk");
        auto& chunk = static_cast<AssetBenchChunk&>(
            chunkObject.AddComponentInstance(std::make_unique<AssetBenchChunk>()));
        for (int i = 0; i < PART_COUNT; ++i) {
            const std::string meshPath = "Meshes/part_" + std::to_string(i);
            auto mesh = CubeMesh(static_cast<float>(i));
            SaveBinaryMesh(*mesh, root / (meshPath + ".mesh"));
            // The same path as the file just written, relative to the root and without its
            // extension.
            mesh->SetResourcePath(meshPath);

            auto part = std::make_unique<SceneObject>("Piece_" + std::to_string(i));
            // Part 13 lands in column 3, row 2, at (3, 2, 0).
            part->SetLocalPosition({static_cast<float>(i % 5), static_cast<float>(i / 5), 0});
            auto& info = static_cast<AssetBenchPart&>(
                part->AddComponentInstance(std::make_unique<AssetBenchPart>()));
            info.column = i % 5;
            info.row = i / 5;
            info.home = part->LocalPosition();
            info.chunk = HandleOf(chunk);
            static_cast<AssetBenchMeshFilter&>(
                part->AddComponentInstance(std::make_unique<AssetBenchMeshFilter>()))
                .mesh = mesh;
            part->AddComponentInstance(std::make_unique<AssetBenchCollider>());
            // The handle has to be taken before the move below, which leaves `part` null.
            chunk.parts.push_back(part->Self());
            chunkObject.AdoptDetachedChild(std::move(part));
        }
        // A failed write is only logged here; the benchmarks notice it when the prefab does not
        // load, and skip.
        if (!SavePrefab(chunkObject, root / "Chunks/bench.prefab.json")) {
            Log::Error("asset bench: cannot write the bench prefab");
        }
    }
    ~BenchContent() {
        Resources::Reset();
        ComponentRegistry::ResetDefault();
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, which would end
        // the program if it escaped a destructor.
        std::filesystem::remove_all(root, ignored);
    }
    BenchContent(const BenchContent&) = delete;
    BenchContent& operator=(const BenchContent&) = delete;

  private:
    void Prepare() {
        // Reset comes first, so that the loaders and the root set after it stay in place.
        Resources::Reset();
        RegisterEngineAssetLoaders();
        Resources::SetRoot(root);
    }

    std::filesystem::path root;
};

void BM_LoadChunkPrefabUncached(benchmark::State& state) {
    BenchContent content;
    for (auto _ : state) {
        // Without this, later rounds could be handed the cached prefab and would measure a lookup.
        // Clearing is inside the timing.
        Resources::ClearCache();
        auto prefab = Resources::Load<Prefab>("Chunks/bench");
        if (!prefab) {
            state.SkipWithError("the bench prefab did not load");
            break;
        }
        benchmark::DoNotOptimize(prefab.get());
    }
    state.SetItemsProcessed(state.iterations() * PART_COUNT);
}
BENCHMARK(BM_LoadChunkPrefabUncached)->Unit(benchmark::kMicrosecond);

void BM_InstantiateChunkPrefab(benchmark::State& state) {
    BenchContent content;
    // Declared after the content, so it is destroyed first, before the content resets the
    // resources and the registry.
    Engine engine;
    auto prefab = Resources::Load<Prefab>("Chunks/bench");
    if (!prefab) {
        state.SkipWithError("the bench prefab did not load");
        return;
    }
    for (auto _ : state) {
        auto copy = Instantiate(prefab->Root());
        benchmark::DoNotOptimize(copy.Get());
        // Destroying the copy is off the clock, and doing it every round keeps copies from piling
        // up in the scene and changing the cost of the next one.
        state.PauseTiming();
        engine.DestroyImmediate(*copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * PART_COUNT);
}
BENCHMARK(BM_InstantiateChunkPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
