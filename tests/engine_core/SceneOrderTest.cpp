/*
 * Builds a small set of scenes and compares each pair of components in two ways: through
 * SceneOrderKey, taken as the reference, and through CompareSceneOrder. Both must agree on the
 * sign, and a component outside a scene must have no order at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneOrder.h"

using namespace engine;

namespace {

// The label serves only to name the pair in a failure message.
class Mark : public Component {
    PW_COMPONENT(Mark)
  public:
    std::string label;
};

// The in-place comparison must give the order of the keys for every pair: scenes, the kept
// scene, roots, ancestors against descendants, siblings at different depths, two components
// of one object, and a component in no scene.
TEST(SceneOrderTest, ComparisonAgreesWithTheKeys) {
    Engine engine;
    std::vector<Handle<Mark>> marks;
    const auto mark = [&](const Handle<SceneObject>& object, const std::string& label) {
        auto m = object->AddComponent<Mark>();
        m->label = label;
        marks.push_back(m);
    };
    auto first = SceneObject::Create("First");
    mark(first, "first root");
    auto child = SceneObject::Create("Child", first);
    mark(child, "child");
    mark(child, "child second");
    // "Middle" gets no mark but adds a level, so "deep" sits three levels below the root and is
    // compared with "sibling" at one.
    auto deep = SceneObject::Create("Deep", SceneObject::Create("Middle", child));
    mark(deep, "deep");
    auto sibling = SceneObject::Create("Sibling", first);
    mark(sibling, "sibling");
    mark(SceneObject::Create("Second"), "second root");
    Scene& other = engine.CreateScene("Other");
    engine.SetActiveScene(other);
    mark(SceneObject::Create("InOther"), "other scene");
    auto kept = SceneObject::Create("Kept");
    engine.DontDestroyOnLoad(*kept);
    mark(SceneObject::Create("KeptChild", kept), "kept child");
    // Built directly and not through SceneObject::Create, so it belongs to no scene and the test
    // owns it. Declared after the engine, it is destroyed before it.
    auto loose = std::make_unique<SceneObject>("Loose");
    auto looseMark = loose->AddComponent<Mark>();

    for (const auto& a : marks) {
        ASSERT_TRUE(HasSceneOrder(*a)) << a->label;
        EXPECT_FALSE(CompareSceneOrder(*a, *looseMark)) << a->label;
        // Runs over both orders of each pair and each mark against itself, where the expected
        // result is 0.
        for (const auto& b : marks) {
            const auto keyA = SceneOrderKey(*a);
            const auto keyB = SceneOrderKey(*b);
            const int expected = keyA < keyB ? -1 : (keyB < keyA ? 1 : 0);
            const auto compared = CompareSceneOrder(*a, *b);
            ASSERT_TRUE(compared) << a->label << " / " << b->label;
            // Reduces the result to -1, 0 or 1, as only its sign carries meaning.
            EXPECT_EQ((*compared > 0) - (*compared < 0), expected)
                << a->label << " against " << b->label;
        }
    }
    EXPECT_FALSE(HasSceneOrder(*looseMark));
}

}  // namespace
