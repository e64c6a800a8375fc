#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "support/PixelTesting.h"

namespace engine::test {

inline std::filesystem::path OutputDir() {
    return PictureDir("engine_scene_render");
}

inline std::shared_ptr<Mesh> MeshFromData(const MeshData& data) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = data.positions;
    mesh->normals = data.normals;
    mesh->colors = data.colors;
    mesh->uvs = data.uvs;
    mesh->subMeshes = {data.indices};
    mesh->RecalculateBounds();
    return mesh;
}

inline std::shared_ptr<Material> MakeMaterial(std::string shader, const Color& color) {
    auto material = std::make_shared<Material>();
    material->shader = std::move(shader);
    material->SetColor("_Color", color);
    return material;
}

// An engine whose SceneRenderer draws with one hidden device shared by the suite (a GL
// context costs more than the tests), on a WIDTH x HEIGHT screen.
class SceneRenderTest : public ::testing::Test {
  protected:
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 120;
    static constexpr float STEP = 1.0f / 60.0f;

    static void SetUpTestSuite() { device = GraphicsDevice::CreateHeadless(); }
    static void TearDownTestSuite() { device.reset(); }

    void SetUp() override {
        if (!device) {
            GTEST_SKIP() << "no OpenGL 3.3 context here (see the logged error)";
        }
        Screen::SetSize(WIDTH, HEIGHT);
        renderer =
            &static_cast<SceneRenderer&>(engine.AddSystem(std::make_unique<SceneRenderer>(device)));
    }
    void TearDown() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    // A camera at z = -5 looking along +z at the origin.
    Handle<Camera> MakeCamera(const Color& clear = {0.1f, 0.2f, 0.3f, 1.0f}) {
        auto object = SceneObject::Create("Camera");
        object->SetPosition({0, 0, -5});
        auto camera = object->AddComponent<Camera>();
        camera->clearColor = clear;
        camera->fieldOfView = 40.0f;
        return camera;
    }
    // A light shining along +z, onto the faces that look at the camera, with no ambient:
    // those faces show their colours exactly.
    Handle<Light> MakeLight() {
        auto light = SceneObject::Create("Light")->AddComponent<Light>();
        light->ambientColor = Color::Black();
        return light;
    }
    Handle<SceneObject> MakeCube(std::shared_ptr<Material> material, float size = 1.0f) {
        auto object = SceneObject::Create("Cube");
        object->AddComponent<MeshFilter>()->SetSharedMesh(
            MeshFromData(MakeBox(Vector3(size), Color::White())));
        object->AddComponent<MeshRenderer>()->SetSharedMaterials({std::move(material)});
        return object;
    }

    // A canvas whose units are screen pixels.
    Handle<SceneObject> MakeCanvas() {
        auto object = SceneObject::Create("Canvas");
        object->AddComponent<Canvas>()->referenceResolution = {WIDTH, HEIGHT};
        return object;
    }
    // A fixed-size element with its lower left corner at corner (pixels).
    Handle<SceneObject> MakeElement(Handle<SceneObject> parent, Vector2 corner, Vector2 size) {
        auto object = SceneObject::Create("Element", parent);
        auto rect = object->AddComponent<RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(corner);
        return object;
    }

    Image Render(const std::string& name = "") {
        Image image = renderer->RenderSceneToImage(WIDTH, HEIGHT);
        if (!name.empty()) {
            Save(image, name);
        }
        return image;
    }
    static void Save(const Image& image, const std::string& name) {
        EXPECT_TRUE(WritePng(OutputDir() / (name + ".png"), image));
    }

    // How many pixels of the rectangle (from the bottom left) pass the test.
    static int CountPixels(const Image& image, int x0, int y0, int width, int height,
                           const std::function<bool(const Rgba8&)>& test) {
        int count = 0;
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                count += test(PixelFromBottom(image, x, y)) ? 1 : 0;
            }
        }
        return count;
    }

    static inline std::shared_ptr<GraphicsDevice> device;
    Engine engine;
    SceneRenderer* renderer = nullptr;
};

}  // namespace engine::test
