/*
 * Gives each test its own engine and short ways to place objects and cameras in it. The engine is
 * a member of the base fixture, so it exists before a derived fixture's constructor body runs, and
 * that body may already add systems and objects.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"

namespace engine::test {

// A fresh engine on the default portrait screen.
class WorldTest : public ::testing::Test {
  protected:
    WorldTest() { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }
    // The screen size is static state that outlives the fixture, so it is put back for whichever
    // test comes next.
    ~WorldTest() override { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    // A camera at position looking along +z (turned by euler degrees).
    Handle<Camera> MakeCamera(const Vector3& position, const Vector3& euler = {0, 0, 0}) {
        auto object = SceneObject::Create("Camera");
        object->SetPosition(position);
        object->SetEulerAngles(euler);
        return object->AddComponent<Camera>();
    }

    Handle<SceneObject> MakeObject(const char* name, const Vector3& position) {
        auto object = SceneObject::Create(name);
        object->SetPosition(position);
        return object;
    }

    Engine engine;
};

// Compares each axis on its own, so a failure names the axis that is off.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace engine::test
