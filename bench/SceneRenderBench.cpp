// One frame of the kind the game draws, through the components: 25 part meshes (mesh
// filters and renderers with their own Part materials, a camera, a light) and 30 UI
// elements (20 images, some filled, and 10 texts on a canvas) drawn by the SceneRenderer
// into a portrait off-screen target. Arg 0 times the CPU work of gathering and submitting
// the frame (the GPU catch-up, glFinish, runs outside the timing); arg 1 times the whole
// frame up to glFinish. Caches are warm: the first frame is drawn before timing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {

using namespace engine;

// Screen, the render target and the canvas's reference resolution all take this size, so changing
// it here keeps the three equal.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr int MESHES = 25;
constexpr int IMAGES = 20;
constexpr int TEXTS = 10;

// Builds the one mesh that the parts share. It has a single submesh, which is why each renderer in
// BuildScene is given a list of one material.
std::shared_ptr<Mesh> Cube() {
    const MeshData data = MakeBox({0.9f, 0.9f, 0.9f}, {0.8f, 0.6f, 0.3f});
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = data.positions;
    mesh->normals = data.normals;
    mesh->colors = data.colors;
    mesh->uvs = data.uvs;
    mesh->subMeshes = {data.indices};
    return mesh;
}

std::shared_ptr<Sprite> Checker() {
    auto texture = std::make_shared<Texture>();
    texture->width = 64;
    texture->height = 64;
    texture->pixels.resize(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i) {
        // Squares are 8 pixels wide: the column and row are each divided by 8, and an odd sum
        // gives the bright value. Pixel 0 gives 0 + 0 and 90, pixel 8 gives 1 + 0 and 255, and
        // pixel 520 (row 8, column 8) gives 1 + 1 and 90 again.
        const std::uint8_t v = ((i % 64 / 8 + i / 64 / 8) % 2) != 0 ? 255 : 90;
        texture->pixels[i * 4 + 0] = texture->pixels[i * 4 + 1] = texture->pixels[i * 4 + 2] = v;
        texture->pixels[i * 4 + 3] = 255;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 64, 64};
    return sprite;
}

// Returns no handles, and RenderFrame is passed only the target, so the renderer has to find these
// objects through the engine. The caller therefore creates the Engine and adds the renderer before
// calling this.
void BuildScene() {
    auto cameraObject = SceneObject::Create("Camera");
    cameraObject->SetPosition({0, 2, -9});
    cameraObject->SetEulerAngles({12, 0, 0});
    cameraObject->AddComponent<Camera>()->clearColor = {0.55f, 0.75f, 0.9f, 1};
    SceneObject::Create("Light")->AddComponent<Light>()->Owner().SetEulerAngles({50, -30, 0});

    auto mesh = Cube();
    for (int i = 0; i < MESHES; ++i) {
        auto part = SceneObject::Create("Part" + std::to_string(i));
        // A 5 by 5 grid centred on the origin, with both coordinates running from -2 to 2. Part 7
        // lands at x = 0, y = -1.
        part->SetPosition({(i % 5 - 2) * 1.0f, (i / 5 - 2) * 1.0f, 0.0f});
        part->SetEulerAngles({10.0f, 5.0f * i, 0});
        part->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        // A new material per part, although the mesh is shared, so no two parts have the same
        // material object.
        auto material = std::make_shared<Material>();
        // Parts 0, 7, 14 and 21 use Lit, and the other 21 use Part.
        material->shader = i % 7 == 0 ? "Lit" : "Part";
        material->SetFloat("_Factor", static_cast<float>(i % 5) / 4.0f);
        material->SetColor("_UnFilledColor", {0.7f, 0.7f, 0.75f, 1.0f});
        // Parts 0, 9 and 18 are transparent, so part 0 is both Lit and transparent.
        material->transparent = i % 9 == 0;
        part->AddComponent<MeshRenderer>()->SetMaterials({material});
    }

    auto canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {WIDTH, HEIGHT};
    auto sprite = Checker();
    for (int i = 0; i < IMAGES + TEXTS; ++i) {
        auto element = SceneObject::Create("Element" + std::to_string(i), canvasObject);
        auto rect = element->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({80, 80});
        // Six columns by five rows. The last element, 29, starts at 445, 720 and is 80 wide and
        // high, so it ends at 525, 800, inside the 540 by 960 canvas.
        rect->SetAnchoredPosition({20.0f + (i % 6) * 85.0f, 40.0f + (i / 6) * 170.0f});
        if (i < IMAGES) {
            auto image = element->AddComponent<UiImage>();
            image->sprite = sprite;
            // Five of the 20 images are translucent. The fill test below picks 0, 5, 10 and 15, so
            // image 0 is both.
            image->color = {1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f};
            if (i % 5 == 0) {
                image->type = UiImage::Type::Filled;
                image->fillMethod = UiImage::FillMethod::Radial360;
                image->fillAmount = 0.65f;
            }
        } else {
            auto text = element->AddComponent<UiText>();
            text->text = "Level " + std::to_string(i);
            text->fontSize = 28;
            text->alignment = TextAnchor::MiddleCenter;
        }
    }
}

void BM_SceneRenderFrame(benchmark::State& state) {
    const bool includeGpu = state.range(0) != 0;
    // Declared before the engine and the target, so it is destroyed after both of them.
    std::shared_ptr<GraphicsDevice> device = GraphicsDevice::CreateHeadless();
    if (!device) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Screen::SetSize(WIDTH, HEIGHT);
    Engine engine;
    auto& renderer =
        static_cast<SceneRenderer&>(engine.AddSystem(std::make_unique<SceneRenderer>(device)));
    auto target = RenderTarget::Create(*device, WIDTH, HEIGHT);
    BuildScene();
    renderer.RenderFrame(*target);
    // Drains the warm-up frame, so that its GPU work does not run into the first timed iteration.
    device->Finish();

    for (auto _ : state) {
        renderer.RenderFrame(*target);
        if (includeGpu) {
            device->Finish();
        } else {
            // The queue is still drained on each pass, but off the clock. Without this, commands
            // would pile up until the driver made a later submission wait, and that wait would
            // count as CPU time.
            state.PauseTiming();
            device->Finish();
            state.ResumeTiming();
        }
    }
    const SceneRenderStats& stats = renderer.LastStats();
    state.counters["mesh_items"] = stats.meshItems;
    state.counters["ui_quads"] = stats.uiQuads;
    state.counters["texts"] = stats.texts;
    // The screen size is static and outlasts this run, so it is put back for whatever runs next.
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
}
BENCHMARK(BM_SceneRenderFrame)->ArgName("with_gpu")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
