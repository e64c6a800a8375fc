/*
 * Renders one prefab to a PNG in a temporary engine and scene. The prefab is loaded, instantiated
 * and optionally stepped through time, then drawn by one of two paths: UI prefabs through a
 * canvas, others through a camera fitted to their meshes. Helpers find the scene through
 * Engine::Current() instead of taking it as a parameter. Failures come back as false with a
 * message, and the screen size is put back on the way out.
 */
#include "engine/scene_render/PrefabPreview.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/render/Image.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr int MAX_SIZE = 8192;
constexpr float PREVIEW_FOV = 30.0f;
constexpr float PREVIEW_PITCH = 20.0f;  // degrees down from level
constexpr float FRAME_MARGIN = 1.1f;
const Color UI_BACKGROUND{0.35f, 0.35f, 0.38f, 1.0f};
const Color MESH_BACKGROUND{0.22f, 0.24f, 0.28f, 1.0f};

// Returns false in all cases, so a caller can report and leave in one statement; the message is
// dropped when error is null.
bool Fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
    return false;
}

// A RectTransform on the root is enough: DrawUiPrefab supplies the canvas such a prefab lacks.
bool IsUiPrefab(const SceneObject& root) {
    return root.GetComponentInChildren<Canvas>(true) || root.GetComponent<RectTransform>();
}

// The box around every drawn mesh; false when there is none.
bool MeshBounds(Bounds& bounds) {
    bool any = false;
    // Searches the whole scene, so meshes added by the run's callbacks count toward the framing as
    // well.
    for (const auto& renderer : Engine::Current().FindObjectsOfType<MeshRenderer>()) {
        const auto filter = renderer->GetComponent<MeshFilter>();
        if (!renderer->IsActiveAndEnabled() || !filter || !filter->SharedMesh()) {
            continue;
        }
        const Bounds world = renderer->WorldBounds();
        if (any) {
            bounds.Encapsulate(world);
        } else {
            // The first box replaces the caller's value; encapsulating it would stretch the result
            // to include whatever box was passed in.
            bounds = world;
            any = true;
        }
    }
    return any;
}

// A camera looking along +z from slightly above that fits the box's sphere in view.
Handle<Camera> FramingCamera(const Bounds& bounds, float aspect) {
    // The floor keeps the distance and clip planes usable for a mesh with no extent.
    const float radius = std::max(glm::length(bounds.extents), 0.01f);
    const float halfVertical = PREVIEW_FOV * 0.5f * Math::DEG_TO_RAD;
    const float halfHorizontal = std::atan(std::tan(halfVertical) * aspect);
    // The narrower of the two half angles decides, so the sphere fits both ways. At aspect 1 that
    // is 15 degrees and the camera stands about 4.25 radii away; at aspect 0.5 it is about 7.6
    // degrees and 8.3 radii.
    const float distance = radius * FRAME_MARGIN / std::sin(std::min(halfVertical, halfHorizontal));

    auto object = SceneObject::Create("PreviewCamera");
    // The rotation must be set before the position, which is derived from Forward().
    object->SetEulerAngles({PREVIEW_PITCH, 0.0f, 0.0f});
    object->SetPosition(bounds.center - object->Forward() * distance);
    auto camera = object->AddComponent<Camera>();
    camera->fieldOfView = PREVIEW_FOV;
    // Halfway between the camera and the sphere's near side: with radius 1 and distance 4.25, near
    // is 1.625 and far is 6.25.
    camera->nearClipPlane = std::max(0.01f, (distance - radius) * 0.5f);
    camera->farClipPlane = distance + radius * 2.0f;
    camera->clearColor = MESH_BACKGROUND;
    camera->isMainCamera = true;
    return camera;
}

void RunFor(const PreviewRun& run, SceneObject* copy) {
    // The callback runs before the first step, and also when no time is to pass.
    if (run.started && copy) {
        run.started(*copy);
    }
    if (run.time <= 0.0f || run.step <= 0.0f) {
        return;
    }
    // Rounds up to whole steps, so 0.25 s at 0.1 s gives 3. The small subtraction stops a quotient
    // that lands just above 3 through float error from costing a fourth step.
    const int frames = static_cast<int>(std::ceil(run.time / run.step - 1e-4f));
    for (int i = 0; i < frames; ++i) {
        Engine::Current().Step(run.step);
    }
}

Image DrawUiPrefab(const Prefab& prefab, SceneRenderer& renderer, int width, int height,
                   const PreviewRun& run) {
    const SceneObject& root = prefab.Root();
    Handle<SceneObject> copy;
    // A prefab that brings its own canvas stands alone; otherwise it is instantiated as a child of
    // a new one.
    if (root.GetComponentInChildren<Canvas>(true)) {
        copy = Instantiate(root);
    } else {
        auto canvasObject = SceneObject::Create("PreviewCanvas");
        canvasObject->AddComponent<Canvas>();
        copy = Instantiate(root, canvasObject);
    }
    // Checked after instantiation, so a camera inside the prefab or made by the setup callback is
    // used instead. The added camera has an empty culling mask and supplies the background.
    if (!Engine::Current().FindObjectOfType<Camera>()) {
        auto camera = SceneObject::Create("PreviewCamera")->AddComponent<Camera>();
        camera->clearColor = UI_BACKGROUND;
        camera->cullingMask = 0;
    }
    RunFor(run, copy.Get());
    return renderer.RenderSceneToImage(width, height);
}

}  // namespace

bool RenderPrefabToPng(std::string_view resourcePath, const std::filesystem::path& outPath,
                       int width, int height, std::string* error) {
    return RenderPrefabToPng(resourcePath, outPath, width, height, PreviewRun{}, error);
}

bool RenderPrefabToPng(std::string_view resourcePath, const std::filesystem::path& outPath,
                       int width, int height, const PreviewRun& run, std::string* error) {
    const std::string name(resourcePath);
    // Checked before anything is loaded or the screen is changed.
    if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE) {
        return Fail(error, "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is not between 1 and " + std::to_string(MAX_SIZE));
    }
    auto prefab = Resources::Load<Prefab>(resourcePath);
    if (!prefab) {
        return Fail(error, "cannot load the prefab '" + name + "' (see the log)");
    }

    // The run lays out on the picture's screen; the caller's screen comes back after.
    struct ScreenScope {
        // The members capture the current size as the object is created, so it must come before
        // SetSize. Being declared before the engine, it is destroyed after it, on early returns
        // and exceptions alike.
        int width = Screen::Width(), height = Screen::Height();
        ~ScreenScope() { Screen::SetSize(width, height); }
    } screenScope;
    Screen::SetSize(width, height);
    Engine engine;  // a scene of its own: nothing of the caller's is drawn or disturbed
    // Runs before the prefab is instantiated, so systems or objects it adds are already there when
    // the copy is made.
    if (run.setup) {
        run.setup(engine);
    }
    SceneRenderer renderer;
    Image image;
    // Exceptions from instantiation, stepping and drawing become a false result. The setup
    // callback runs outside this block, so what it throws passes on to the caller.
    try {
        if (IsUiPrefab(prefab->Root())) {
            image = DrawUiPrefab(*prefab, renderer, width, height, run);
        } else {
            auto copy = Instantiate(prefab->Root());
            // Stepping comes before measuring, so the camera frames the pose that is drawn,
            // including meshes that moved or appeared during the run.
            RunFor(run, copy.Get());
            Bounds bounds;
            if (!MeshBounds(bounds)) {
                return Fail(error, "the prefab '" + name + "' has no mesh and no canvas to draw");
            }
            // The cast makes this a float division; 300 by 400 would otherwise give aspect 0.
            auto camera = FramingCamera(bounds, static_cast<float>(width) / height);
            // A light from the prefab or the setup callback takes precedence over this default
            // one.
            if (!Light::Main()) {
                auto light = SceneObject::Create("PreviewLight");
                light->SetEulerAngles({50.0f, -30.0f, 0.0f});
                light->AddComponent<Light>();
            }
            image = renderer.RenderCameraToImage(*camera, width, height);
        }
    } catch (const std::exception& e) {
        return Fail(error, "the prefab '" + name + "' failed to instantiate: " + e.what());
    }
    if (image.Empty()) {
        return Fail(error, "the prefab '" + name + "' could not be drawn (see the log)");
    }
    if (!WritePng(outPath, image, false)) {
        return Fail(error, "cannot write " + outPath.string());
    }
    return true;
}

}  // namespace engine
