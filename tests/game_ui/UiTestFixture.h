#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/net/DataFiles.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/board/TouchManager.h"
#include "game/common/AnimationInfo.h"

namespace game::test {

inline constexpr float FRAME = 1.0f / 60.0f;

inline AnimationInfo Timing(float duration, float delay = 0.0f) {
    AnimationInfo info;
    info.duration = duration;
    info.delay = delay;
    return info;
}

// An engine with input and tweens in its frame loop, a 540 x 960 screen with one canvas, an
// event system behind the touch manager, and an in-memory store.
class UiTest : public ::testing::Test {
  protected:
    UiTest() : store(engine::StoredSettings::OpenInMemory()) {
        // The kit keeps its record in the data folder: never the working directory.
        dataFolder =
            std::filesystem::temp_directory_path() / ("pw_game_ui_" + std::to_string(::getpid()));
        engine::SetPersistentDataPath(dataFolder);
        engine::StoredSettings::SetCurrent(store.get());
        engine::Screen::SetSize(540, 960);
        engine.AddSystem(std::make_unique<engine::InputSystem>());
        engine.AddSystem(std::make_unique<engine::TweenSystem>());
        canvasObject = engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        eventSystem =
            engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        touchManager = engine::SceneObject::Create("TouchManager")->AddComponent<TouchManager>();
    }
    ~UiTest() override {
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::StoredSettings::SetCurrent(nullptr);
        engine::SetPersistentDataPath({});
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(FRAME);
        }
    }
    // Whole frames until at least `seconds` have passed.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.999f);
        Step(frames);
    }

    // A fixed-size element centred at `centre` (canvas units from the lower left).
    engine::Handle<engine::RectTransform> Element(const std::string& name,
                                                  engine::Vector2 centre = {270, 480},
                                                  engine::Vector2 size = {100, 100},
                                                  engine::Handle<engine::SceneObject> parent = {}) {
        auto object = engine::SceneObject::Create(name, parent ? parent : canvasObject);
        auto rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return rect;
    }
    // An image-backed button.
    engine::Handle<engine::Button> MakeButton(const std::string& name, engine::Vector2 centre,
                                              engine::Handle<engine::SceneObject> parent = {}) {
        auto rect = Element(name, centre, {80, 60}, parent);
        rect->Owner().AddComponent<engine::UiImage>();
        return rect->Owner().AddComponent<engine::Button>();
    }

    // Presses and releases the pointer on the element's centre, through the input queue and
    // the event system, as a player would.
    void Click(const engine::RectTransform& rect) {
        rect.UpdateLayoutChain();
        const engine::Rect r = rect.ScreenRect();
        const engine::Vector2 at = r.Center();
        engine::InputSystem::Inject().PointerDown(at);
        Step();
        engine::InputSystem::Inject().PointerUp();
        Step();
    }
    void Click(const engine::Button& button) {
        Click(*button.Owner().GetComponent<engine::RectTransform>());
    }

    // Turns an object built in the scene into a content asset (its references remapped into
    // the copy) and removes the original.
    static std::shared_ptr<engine::Prefab> AsAsset(engine::Handle<engine::SceneObject> object) {
        auto asset = std::make_shared<engine::Prefab>(engine::CloneDetached(*object));
        engine::DestroyImmediate(object);
        return asset;
    }

    bool InputOn() const { return eventSystem->Enabled(); }

    std::filesystem::path dataFolder;
    std::unique_ptr<engine::StoredSettings> store;
    engine::Engine engine;
    engine::Handle<engine::SceneObject> canvasObject;
    engine::Handle<engine::EventSystem> eventSystem;
    engine::Handle<TouchManager> touchManager;
};

}  // namespace game::test
