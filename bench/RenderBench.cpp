// One frame of the kind the game draws: 25 part meshes and 30 UI quads into a portrait
// off-screen target. Arg 0 times the CPU work of submitting the frame (the GPU catch-up,
// glFinish, runs outside the timing); arg 1 times the whole frame up to glFinish. No
// read-back either way.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SourcePaths.h"
#include "engine/render/Font.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
// The board layout below assumes 25: positions come from i % 5 and i / 5, centred by subtracting
// 2, so another count would leave the grid off centre or its last row short.
constexpr int MESHES = 25;
constexpr int QUADS = 30;

void BM_RenderFrame(benchmark::State& state) {
    const bool includeGpu = state.range(0) != 0;
    auto device = GraphicsDevice::CreateHeadless();
    auto renderer = device ? Renderer::Create(*device) : nullptr;
    // A null device leaves the renderer null too, so this one check covers both failures.
    if (!renderer) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    auto target = RenderTarget::Create(*device, WIDTH, HEIGHT);
    auto cube = GpuMesh::Create(*device, MakeBox({0.9f, 0.9f, 0.9f}, {0.8f, 0.6f, 0.3f}));
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Cells are 8 pixels wide: (8, 0) sums to 1 and gets 255, (8, 8) sums to 2 and gets
            // 90.
            const std::uint8_t v = ((x / 8 + y / 8) % 2) != 0 ? 255 : 90;
            checker.Set(x, y, {v, v, v, 255});
        }
    }
    auto sprite = GpuTexture::Create(*device, checker);
    auto font =
        Font::Load(std::filesystem::path(PW_SOURCE_CONTENT_DIR) / Font::DEFAULT_FONT_PATH, 28);
    // Without the font the text stays null and the quads below fall back to the sprite, so the
    // frame still has all its quads.
    auto text = font ? MakeTextTexture(*device, *font, "Level 25") : nullptr;

    // A 5 x 5 board of parts, some filling, some locked, a transparent few.
    std::vector<MaterialProperties> materials(MESHES);
    std::vector<DrawItem> items;
    for (int i = 0; i < MESHES; ++i) {
        // Each row steps through 0, 0.25, 0.5, 0.75 and 1.
        materials[i].SetFloat(FACTOR_PROPERTY, static_cast<float>(i % 5) / 4.0f);
        materials[i].SetColor(UNFILLED_COLOR_PROPERTY, {0.7f, 0.7f, 0.75f, 1.0f});
        const Vector3 position((i % 5 - 2) * 1.0f, (i / 5 - 2) * 1.0f, 0.0f);
        // The item points into materials, which is sized up front; growing that vector later would
        // leave these pointers dangling. Items 0, 7, 14 and 21 use Lit, the other 21 use Part.
        items.push_back(
            {cube.get(), 0, i % 7 == 0 ? ShaderKind::Lit : ShaderKind::Part, &materials[i],
             Math::TRS(position, Math::Euler({10.0f, 5.0f * i, 0}), {1, 1, 1}), i % 9 == 0});
    }
    std::vector<UiQuad> quads;
    for (int i = 0; i < QUADS; ++i) {
        UiQuad quad;
        // Six columns by five rows: the last quad starts at (445, 720) and ends at (525, 800),
        // inside the 540 x 960 target.
        quad.rect = {static_cast<float>(20 + (i % 6) * 85), static_cast<float>(40 + (i / 6) * 170),
                     80, 80};
        quad.color = {1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f};
        quad.texture = i % 3 == 0 ? (text ? text.get() : sprite.get()) : sprite.get();
        // Of the 30 quads, 6 are radial, 6 horizontal and 18 unfilled.
        quad.fill = i % 5 == 0 ? FillMethod::Radial360
                               : (i % 5 == 1 ? FillMethod::Horizontal : FillMethod::None);
        quad.fillAmount = 0.65f;
        quads.push_back(quad);
    }

    CameraView camera;
    camera.view = LookAtView({0, 2, -9}, {0, 0, 0});
    // The cast keeps the aspect ratio at 0.5625; integer division would make it 0.
    camera.projection = PerspectiveProjection(60, static_cast<float>(WIDTH) / HEIGHT, 0.3f, 100);
    camera.clearColor = {0.55f, 0.75f, 0.9f, 1};
    const LightSetup light{{0.3f, -1.0f, 0.6f}, Color::White(), {0.35f, 0.35f, 0.4f, 1}};

    for (auto _ : state) {
        renderer->Render3D(*target, camera, light, items);
        renderer->RenderUI(*target, quads);
        if (includeGpu) {
            device->Finish();
        } else {
            state.PauseTiming();
            // Draining the GPU in each iteration keeps one frame's queued work from slowing the
            // next timed submission.
            device->Finish();
            state.ResumeTiming();
        }
    }
    state.counters["draw_items"] = MESHES;
    state.counters["ui_quads"] = QUADS;
}
BENCHMARK(BM_RenderFrame)->ArgName("with_gpu")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
