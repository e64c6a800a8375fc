#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/board/TouchManager.h"
#include "game/kit/TavKit.h"
#include "game/levels/Generator.h"
#include "game/levels/LevelManager.h"

namespace game::test {

inline constexpr float FRAME = 1.0f / 60.0f;
inline constexpr int LEVELS_PER_RUN = 5;

// An engine with its standard systems on a 1080 x 1920 screen, an in-memory store, one
// canvas with an event system behind the touch gate, and a level manager whose catalogue
// has five levels per run (remote value and development value alike) and makes no level.
class HudTest : public ::testing::Test {
  protected:
    HudTest() {
        engine::Screen::SetSize(1080, 1920);
        settings = engine::StoredSettings::OpenInMemory();
        engine::StoredSettings::SetCurrent(settings.get());
        TavKitGameConfig config;
        config.levels_between_bonus_level = LEVELS_PER_RUN;
        TavKit::SetGameConfig(config);
        engine = std::make_unique<engine::Engine>();
        engine::AddStandardSystems(*engine, engine::AudioDevice::OpenSilent());

        canvasObject = engine::SceneObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        auto events =
            engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto touchObject = engine::SceneObject::Create("TouchManager");
        touchObject->SetActive(false);
        touchObject->AddComponent<TouchManager>()->mainEventSystem = events;
        touchObject->SetActive(true);

        auto managerObject = engine::SceneObject::Create("LevelManager");
        auto manager = managerObject->AddComponent<LevelManager>();
        auto generator = std::make_shared<Generator>();
        generator->levelsCountForBonus = LEVELS_PER_RUN;
        manager->generator = generator;
        manager->SetEnabled(false);  // no level is made
    }
    ~HudTest() override {
        engine.reset();
        engine::StoredSettings::SetCurrent(nullptr);
        TavKit::SetGameConfig({});
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(FRAME);
        }
    }
    void Run(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.999f)); }

    // A press and release at the middle of the element, through the pointer input.
    void Click(const engine::Handle<engine::RectTransform>& element) {
        ASSERT_TRUE(element);
        const auto rect = element->ScreenRect();
        const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        engine::InputSystem::Inject().PointerDown(centre);
        Step();
        engine::InputSystem::Inject().PointerUp(centre);
        Step();
    }
    template <class C>
    void Click(const engine::Handle<C>& component) {
        ASSERT_TRUE(component);
        Click(component->template GetComponent<engine::RectTransform>());
    }

    // An inactive element under parent (the canvas when empty), to fill in before waking.
    engine::Handle<engine::SceneObject> Element(
        const std::string& name, engine::Vector2 position, engine::Vector2 size,
        engine::Handle<engine::SceneObject> parent = nullptr) {
        auto object = engine::SceneObject::Create(name, parent ? parent : canvasObject);
        auto rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object;
    }
    // A clickable image with a button.
    engine::Handle<engine::Button> MakeButton(
        const std::string& name, engine::Vector2 position,
        engine::Handle<engine::SceneObject> parent = nullptr) {
        auto object = Element(name, position, {160.0f, 160.0f}, parent);
        object->AddComponent<engine::UiImage>();
        return object->AddComponent<engine::Button>();
    }

    engine::StoredSettings& Store() { return *settings; }

    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<engine::Engine> engine;
    engine::Handle<engine::SceneObject> canvasObject;
};

}  // namespace game::test
