/*
 * Loads demo scenes by name and runs them without a window, to check that the content, the
 * registered components and the engine's standard systems work together. The fixture registers
 * everything a scene needs, Open loads the scene and checks what the scenes share, and Run moves
 * time on in fixed steps. The tests then look up components by type and check the state they have
 * reached, so the number of frames run is part of what is tested. Store and engine are shared by a
 * test and its helpers, and the engine has to go first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/DemoScenes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/UiText.h"
#include "game/GameComponents.h"
#include "game/presentation/camera/UpdateAngleByPosition.h"
#include "game/presentation/camera/UpdateAnimatorSpeedByPosition.h"
#include "game/presentation/lines/LineDrawer.h"
#include "game/presentation/pathfinding/Grid.h"
#include "game/presentation/pathfinding/Unit.h"
#include "game/presentation/text/Announcer.h"
#include "game/presentation/text/String3D.h"
#include "game/presentation/tools/Screenshot.h"

namespace game::test {
namespace {

// Each demo scene as shipped in content/, loaded and run headless for a few seconds.
class DemoSceneTest : public ::testing::Test {
  protected:
    DemoSceneTest() : store(engine::StoredSettings::OpenInMemory()) {
        // Both members exist before this body runs, so the store becomes current after the engine
        // is built but before content is registered or a scene is loaded.
        engine::StoredSettings::SetCurrent(store.get());
        engine::RegisterEngineContent();
        RegisterGameComponents(engine::ComponentRegistry::Default());
        engine::AddStandardSystems(*engine);
    }
    ~DemoSceneTest() override {
        // Reset by hand: members are destroyed only after this body, and by then no store would be
        // current while the engine is torn down.
        engine.reset();
        engine::StoredSettings::SetCurrent(nullptr);
    }
    void Open(const std::string& name) {
        const std::string path = app::DemoScenePath(name);
        // An ASSERT returns from the function it stands in, so Open has to stay void, and a
        // failure here ends Open but not the calling test.
        ASSERT_TRUE(app::LoadDemoScene(name)) << path;
        ASSERT_TRUE(engine::Camera::Main()) << path << " has a main camera";
        EXPECT_TRUE(engine->FindObjectOfType<Screenshot>())
            << path << " carries the screenshot tool";
    }
    // Time is counted in frames of 1/60 second: Run(60) is one second of scene time, Run(180)
    // three.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->Step(1.0f / 60.0f);
        }
    }

    std::unique_ptr<engine::StoredSettings> store;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
};

TEST_F(DemoSceneTest, TextSpellsAWordWithEveryGlyphAndShowsThePhrase) {
    Open("text");
    Run(60);
    auto text = engine->FindObjectOfType<String3D>();
    ASSERT_TRUE(text);
    // One mesh for each letter, with the repeated E counted twice: P, I, E, C, E gives 5.
    EXPECT_EQ(text->ExistedMeshs().size(), 5u) << "PIECE";
    for (const CharInfo& info : text->allChars) {
        EXPECT_TRUE(info.meshFilterPrefab) << "a glyph asset for every table entry";
    }
    auto announcer = engine->FindObjectOfType<Announcer>();
    ASSERT_TRUE(announcer);
    EXPECT_FALSE(announcer->CurrentText().empty());
    // The last graphic info is the one that carries the current phrase; after one second it must
    // be almost opaque.
    EXPECT_EQ(announcer->announcerGraphicInfos.back().text->text, announcer->CurrentText());
    EXPECT_GT(announcer->announcerGraphicInfos.back().text->color.a, 0.9f);
}

TEST_F(DemoSceneTest, LinesDrawsARoundedLineWithMarkerAndPen) {
    Open("lines");
    Run(180);
    auto drawer = engine->FindObjectOfType<LineDrawer>();
    ASSERT_TRUE(drawer);
    ASSERT_EQ(drawer->LineRenders().size(), 1u);
    // A lower bound rather than an exact count, so small changes to the line in the content do not
    // break the test.
    EXPECT_GT(drawer->GetPositions(0).size(), 20u);
    EXPECT_TRUE(drawer->lastObject->ActiveSelf());
    EXPECT_TRUE(drawer->FeltPenObject()->ActiveSelf());
}

TEST_F(DemoSceneTest, PathfindingUnitsPlanAroundTheWalls) {
    Open("pathfinding");
    // The grid is read before any frame has run, so its cells and penalties must be ready once the
    // scene is loaded.
    auto grid = engine->FindObjectOfType<Grid>();
    ASSERT_TRUE(grid);
    int blocked = 0;
    for (int x = 0; x < grid->GridSizeX(); ++x) {
        for (int y = 0; y < grid->GridSizeY(); ++y) {
            blocked += grid->GetNode(x, y).walkable ? 0 : 1;
        }
    }
    EXPECT_GT(blocked, 20) << "the walls block cells";
    EXPECT_GT(grid->PenaltyMax(), 0) << "the mud costs more";
    Run(120);
    const auto units = engine->FindObjectsOfType<Unit>();
    ASSERT_EQ(units.size(), 4u);
    for (const auto& unit : units) {
        EXPECT_NE(unit->CurrentPath(), nullptr) << unit->Owner().Name();
    }
}

// The position-driven behaviours of the demo: the target turns to face where it slides (its
// arrow on the ground), and each unit's walk plays at the pace it moves.
TEST_F(DemoSceneTest, PathfindingTargetFacesItsWayAndUnitsWalkAtTheirPace) {
    Open("pathfinding");
    auto turning = engine->FindObjectOfType<UpdateAngleByPosition>();
    ASSERT_TRUE(turning);
    const auto walks = engine->FindObjectsOfType<UpdateAnimatorSpeedByPosition>();
    ASSERT_EQ(walks.size(), 4u);
    Run(2);
    EXPECT_TRUE(turning->IsUpdateAvailable()) << "started by the content's binding";
    for (const auto& walk : walks) {
        EXPECT_TRUE(walk->IsUpdateAvailable()) << walk->Owner().Name();
    }
    // The target's second leg runs from (2.5, 0, 7) toward -x.
    Run(7 * 60);
    // Turning the +z axis by the rotation gives the direction faced, (-1, 0, 0) for -x. The bound
    // on z is the tighter one: 0.05 is about 3 degrees.
    const engine::Vector3 forward = turning->Owner().Rotation() * engine::Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, -1.0f, 0.05f);
    EXPECT_NEAR(forward.z, 0.0f, 0.05f);
    // Full pace (2.2 units a second) plays the walk about as authored; a unit slowing down
    // before the target walks slower.
    float fastest = 0.0f;
    for (const auto& walk : walks) {
        ASSERT_TRUE(walk->animator) << walk->Owner().Name();
        EXPECT_GT(walk->animator->speed, 0.0f) << walk->Owner().Name();
        EXPECT_LT(walk->animator->speed, 1.5f) << walk->Owner().Name();
        fastest = std::max(fastest, walk->animator->speed);
    }
    // One unit above 0.6 is enough, since the others may already be slowing down.
    EXPECT_GT(fastest, 0.6f);
}

}  // namespace
}  // namespace game::test
