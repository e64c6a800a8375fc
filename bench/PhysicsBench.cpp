/*
 * Times two raycasts against the same scene, a board of boxes with a triangle-mesh ground below
 * it. One benchmark turns a screen point into a ray through the camera first; the other casts
 * straight down. Both move the ray a little each iteration, so they do not repeat a single query,
 * and build the scene outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

// A ground of size x size quads (two triangles each) in the x-z plane around the origin.
std::shared_ptr<Mesh> Ground(int size) {
    auto mesh = std::make_shared<Mesh>();
    // Centres the mesh: size 40 runs from -20 to 20 and has 3200 triangles.
    const float half = size * 0.5f;
    for (int z = 0; z <= size; ++z) {
        for (int x = 0; x <= size; ++x) {
            mesh->positions.push_back({x - half, 0.0f, z - half});
        }
    }
    std::vector<std::uint32_t> indices;
    const auto at = [size](int x, int z) { return static_cast<std::uint32_t>(z * (size + 1) + x); };
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            // Both triangles are wound so that the cross product of their edges points up, along
            // +y.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                           at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    mesh->subMeshes.push_back(std::move(indices));
    return mesh;
}

// A 5 x 5 board of part boxes in front of a combined ground, seen by a camera above.
struct Board {
    Board() {
        for (int column = 0; column < 5; ++column) {
            for (int row = 0; row < 5; ++row) {
                auto part = SceneObject::Create("part");
                part->SetPosition({column * 1.1f - 2.2f, row * 1.1f - 2.2f, 0.0f});
                part->AddComponent<BoxCollider>();
            }
        }
        auto ground = SceneObject::Create("ground");
        // Below the lowest row of parts, whose centres are at y = -2.2.
        ground->SetPosition({0, -3, 0});
        ground->AddComponent<MeshCollider>()->SetSharedMesh(Ground(40));
        auto eye = SceneObject::Create("camera");
        eye->SetPosition({0, 0, -12});
        camera = eye->AddComponent<Camera>();
    }
    // Members are built before the constructor body runs, so the engine is there when the scene
    // objects are created.
    Engine engine;
    Handle<Camera> camera;
};

void BM_PointerRayOnBoard(benchmark::State& state) {
    Board board;
    float x = 0.0f;
    for (auto _ : state) {
        // Sweeps across the screen in steps of 7, reaching 546 before it returns to 0.
        x = x > 540.0f ? 0.0f : x + 7.0f;
        RaycastHit hit;
        const Ray ray = board.camera->ScreenPointToRay(Vector3(x, 480.0f, 0.0f));
        benchmark::DoNotOptimize(Physics::Raycast(ray, hit));
    }
}
BENCHMARK(BM_PointerRayOnBoard);

void BM_GroundRayThroughMesh(benchmark::State& state) {
    Board board;
    float x = -10.0f;
    for (auto _ : state) {
        x = x > 10.0f ? -10.0f : x + 0.37f;
        RaycastHit hit;
        // The ground is 53 units below the start, within the limit of 100. z = 5 keeps the ray
        // away from the parts, which are centred on z = 0.
        benchmark::DoNotOptimize(Physics::Raycast(Ray({x, 50, 5}, {0, -1, 0}), hit, 100.0f));
    }
}
BENCHMARK(BM_GroundRayThroughMesh);

}  // namespace
