/*
 * Gives UI tests a running engine with input and a canvas, plus helpers that build elements and
 * play frames. The constructor fixes the screen size and adds the input system that injected
 * pointer events need, and then makes the canvas. New elements go under that canvas unless a
 * parent is given, and queued input is applied when Step runs the engine.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/graphics/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"

namespace engine::testing {

// An engine with input, a 1080 x 1920 screen and one canvas.
class UiFixture : public ::testing::Test {
  protected:
    static constexpr float STEP = 1.0f / 60.0f;

    UiFixture() {
        Screen::SetSize(1080, 1920);
        TextInput::Clear();
        engine.AddSystem(std::make_unique<InputSystem>());
        canvasObject = SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiFixture() override {
        // Screen size and text input are static state, so without this they would carry over into
        // later tests of the same process.
        Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        TextInput::Clear();
    }

    // An element under parent (the canvas when empty).
    Handle<RectTransform> Element(const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                                  Vector2 pivot, Vector2 position, Vector2 size,
                                  Handle<SceneObject> parent = nullptr) {
        auto object = SceneObject::Create(name, parent ? parent : canvasObject);
        auto rect = object->AddComponent<RectTransform>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    // A fixed-size element with its lower left corner at corner (canvas units).
    Handle<RectTransform> Box(const std::string& name, Vector2 corner, Vector2 size,
                              Handle<SceneObject> parent = nullptr) {
        // With anchors and pivot all at zero, the anchored position is the lower left corner
        // itself.
        return Element(name, Vector2(0.0f), Vector2(0.0f), Vector2(0.0f), corner, size, parent);
    }

    Handle<EventSystem> MakeEventSystem() {
        return SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(STEP);
        }
    }
    // Pointer down at a, a frame, up, a frame.
    void Click(Vector2 at) {
        InputSystem::Inject().PointerDown(at);
        // A frame of its own lets the pressed state be processed before the release is queued.
        Step();
        InputSystem::Inject().PointerUp();
        Step();
    }

    // Declared before the handles, so it is destroyed after them.
    Engine engine;
    Handle<SceneObject> canvasObject;
    Handle<Canvas> canvas;
};

}  // namespace engine::testing
