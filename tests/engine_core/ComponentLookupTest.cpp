/*
 * Checks finding a scene object's components by their own class, by a base class and by an
 * unrelated interface, and that a type the object does not hold gives an empty result. The small
 * classes form a family: Box and Ball are siblings under Shape, Other stands apart, and only Box
 * also implements Greeter. Each test keeps an Engine alive before it creates objects, then
 * compares the handles it gets back with those that AddComponent returned.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"

using namespace engine;

namespace {

class Greeter {
  public:
    virtual ~Greeter() = default;
    virtual int Greet() const = 0;
};

class Shape : public Component {
    PW_COMPONENT(Shape)
};

// Greeter is not a Component, so a lookup cannot reach it by walking the Component bases; a Box
// has to be cast across to its second base.
class Box : public Shape, public Greeter {
    PW_COMPONENT(Box)
  public:
    int Greet() const override { return 7; }
};

// Inherits Shape's declarations: its type id must still not be taken for Shape's.
class Ball : public Shape {};

class Other : public Component {
    PW_COMPONENT(Other)
};

TEST(ComponentLookupTest, FindsByClassBaseAndInterface) {
    Engine engine;
    auto object = SceneObject::Create("Thing");
    auto other = object->AddComponent<Other>();
    auto box = object->AddComponent<Box>();

    // Asked twice: the second answer comes from the table and must agree.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(object->GetComponent<Box>(), box);
        EXPECT_EQ(object->GetComponent<Shape>().Get(), box.Get());
        EXPECT_EQ(object->GetComponent<Other>(), other);
        // Both components match Component, and the one added first is the answer.
        EXPECT_EQ(object->GetComponent<Component>().Get(), other.Get());
        // Box and Ball share the base Shape, but a Box must not pass for a Ball.
        EXPECT_FALSE(object->GetComponent<Ball>());
        EXPECT_FALSE(ComponentAs<Greeter>(other.Get()));
        ASSERT_TRUE(ComponentAs<Greeter>(box.Get()));
        EXPECT_EQ(ComponentAs<Greeter>(box.Get())->Greet(), 7);
        EXPECT_EQ(object->GetComponent<const Box>().Get(), box.Get());
        EXPECT_EQ(object->GetComponents<Component>().size(), 2u);
    }
}

TEST(ComponentLookupTest, ASubclassWithoutItsOwnDeclarationIsToldApart) {
    Engine engine;
    auto object = SceneObject::Create("Thing");
    auto ball = object->AddComponent<Ball>();
    auto shape = SceneObject::Create("Plain")->AddComponent<Shape>();
    EXPECT_NE(ball->ConcreteTypeId(), shape->ConcreteTypeId());
    // The id belongs to the type, not to the instance.
    EXPECT_EQ(ball->ConcreteTypeId(),
              SceneObject::Create("Another")->AddComponent<Ball>()->ConcreteTypeId());
    EXPECT_EQ(object->GetComponent<Ball>(), ball);
    EXPECT_EQ(object->GetComponent<Shape>().Get(), ball.Get());
    // A plain Shape is no Ball, though the first one asked about was.
    EXPECT_FALSE(shape->Owner().GetComponent<Ball>());
    EXPECT_FALSE(shape->Owner().GetComponent<Box>());
    EXPECT_EQ(shape->Owner().GetComponent<Shape>(), shape);
}

TEST(ComponentLookupTest, CopiesAreFoundLikeTheirOriginals) {
    Engine engine;
    auto object = SceneObject::Create("Thing");
    object->AddComponent<Box>();
    auto copy = Instantiate(*object);
    EXPECT_TRUE(copy->GetComponent<Shape>());
    EXPECT_TRUE(ComponentAs<Greeter>(copy->GetComponent<Shape>().Get()));
    // The original and its copy hold one Box each, and both count as a Shape.
    EXPECT_EQ(engine.FindObjectsOfType<Shape>().size(), 2u);
}

}  // namespace
