#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Screen.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/board/Level.h"
#include "game/flow/services/AbTestController.h"
#include "game/presentation/background/BackgroundController.h"
#include "game/presentation/background/BackgroundObject.h"

namespace game::test {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr std::uint32_t SEED = 1234;

std::shared_ptr<engine::Sprite> MakeSprite(float width, float height) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->rect = {0.0f, 0.0f, width, height};
    return sprite;
}

// A decoration template that neither spins nor drifts unless told to.
std::shared_ptr<engine::Prefab> MakeTemplate(const std::string& name) {
    // The template object is owned by the prefab and belongs to no scene; decorations are made
    // from it.
    auto root = std::make_unique<engine::SceneObject>(name);
    root->AddComponent<BackgroundObject>();
    return std::make_shared<engine::Prefab>(std::move(root));
}

// What the generator gives after `draws` outputs of a fresh generator seeded with SEED:
// every float draw takes one output.
float ValueAfter(int draws) {
    // std::mt19937 yields 32-bit outputs, and dividing by the largest, 4294967295, maps them to 0
    // through 1 with both ends included. The division is done in double and only then narrowed to
    // float. Any change in how the engine turns outputs into floats has to be mirrored here.
    std::mt19937 reference(SEED);
    reference.discard(static_cast<unsigned long long>(draws));
    return static_cast<float>(static_cast<double>(reference()) / 4294967295.0);
}

// Draws one placement takes: the three offsets and two signs per attempt, the template, and
// the nine motion values of Initialize.
int DrawsOfOneObject(int attempts) {
    // One attempt gives 5 + 1 + 9 = 15 draws and ten attempts give 60. The nine motion values are
    // three components each for rotation speed, movement speed and start angles. A range whose
    // ends are equal still uses up its draw.
    return attempts * 5 + 1 + 9;
}

// A 1080 x 1920 screen, an in-memory store, and a controller with its image and parent.
class BackgroundTest : public ::testing::Test {
  protected:
    // The engine, default sprite and templates have member initializers, so they exist before this
    // body creates scene objects.
    BackgroundTest() : store(engine::StoredSettings::OpenInMemory()) {
        engine::StoredSettings::SetCurrent(store.get());
        engine::Screen::SetSize(1080, 1920);
        engine::Random::InitState(SEED);

        image = engine::SceneObject::Create("BackgroundImage")->AddComponent<engine::UiImage>();
        image->GetRectTransform()->SetSizeDelta({100.0f, 100.0f});
        parent = engine::SceneObject::Create("BackgroundObjects");
        controller =
            engine::SceneObject::Create("Background")->AddComponent<BackgroundController>();
        controller->defaultBackgroundSprite = defaultSprite;
        controller->defaultBackgroundColor = {0.5f, 0.6f, 0.7f, 1.0f};
        controller->backgroundImage = image;
        controller->backgroundObjectsParentTransform = parent;
        controller->minOffset = {1.0f, 1.0f, 0.0f};
        controller->maxOffset = {5.0f, 5.0f, 2.0f};
        // Equal ends fix the count at two decorations per announcement, and zero separation leaves
        // their placement unrestricted. Tests that need something else overwrite these fields
        // before announcing.
        controller->objectsCount = {2.0f, 2.0f};
        controller->distanceBetweenObjects = {0.0f, 0.0f};
    }
    ~BackgroundTest() override {
        // The scene goes first, while the store is still current. The screen size is put back
        // because it would otherwise carry over into later tests in the same process.
        engine.reset();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::StoredSettings::SetCurrent(nullptr);
    }

    void Announce(const BackgroundSprite& sprite, const BackgroundObjectList& templates) {
        // The event is the only route used here to reach the controller, so the tests depend on
        // its subscription as well as its handler.
        Level::OnBackgroundChanged.Raise(sprite, templates);
    }
    std::vector<engine::Handle<BackgroundObject>> Objects() const {
        // "Never made any" and "made none" both come back as an empty list. A test that needs the
        // difference has to ask the controller itself.
        return controller->ExistedBackgroundObjects().value_or(
            std::vector<engine::Handle<BackgroundObject>>{});
    }

    std::unique_ptr<engine::StoredSettings> store;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::shared_ptr<engine::Sprite> defaultSprite = MakeSprite(270.0f, 480.0f);
    BackgroundObjectList templates{MakeTemplate("A"), MakeTemplate("B")};
    engine::Handle<engine::UiImage> image;
    engine::Handle<engine::SceneObject> parent;
    engine::Handle<BackgroundController> controller;
};

TEST_F(BackgroundTest, ListensToTheLevelFromCreationToDestruction) {
    EXPECT_TRUE(Level::OnBackgroundChanged.HasSubscribers());
    // The event outlives the scene, so a subscription left behind would call into a destroyed
    // controller. Immediate destruction lets the next line check this without stepping a frame.
    engine::DestroyImmediate(controller->GameObject());
    EXPECT_FALSE(Level::OnBackgroundChanged.HasSubscribers());
}

// The picture keeps its aspect and covers the whole screen, whatever its shape: no bars
// beside the sky in a landscape window.
TEST_F(BackgroundTest, PictureCoversTheScreenKeepingItsAspect) {
    struct Case {
        Vector2 picture;
        int screenWidth;
        int screenHeight;
        Vector2 size;
    };
    const Case cases[] = {
        {{1000, 2000}, 540, 1920, {960, 1920}},        // wider than a tall screen: full height
        {{2000, 1000}, 540, 1920, {3840, 1920}},       // overflows the width
        {{270, 480}, 540, 960, {540, 960}},            // the phone's own shape
        {{540, 960}, 1920, 1080, {1920, 3413.3333f}},  // landscape: full width
        {{1000, 2000}, 1080, 1920, {1080, 2160}},      // narrower than the screen: full width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.picture.x) + " x " + std::to_string(c.picture.y) + " on " +
                     std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
        engine::Screen::SetSize(c.screenWidth, c.screenHeight);
        const auto sprite = MakeSprite(c.picture.x, c.picture.y);
        image->color = {0, 0, 0, 0};
        Announce(sprite, {});
        EXPECT_NEAR(image->GetRectTransform()->SizeDelta().x, c.size.x, 0.01f);
        EXPECT_NEAR(image->GetRectTransform()->SizeDelta().y, c.size.y, 0.01f);
        EXPECT_EQ(image->sprite, sprite);
        EXPECT_EQ(image->color, engine::Color::White());
    }
}

TEST_F(BackgroundTest, DefaultSwitchShowsTheDefaultPictureButStillMakesTheDecorations) {
    AbTestController::SetIsDefaultBackground(true);
    // The default picture is shown whether or not the level brings its own.
    for (const BackgroundSprite& levelSprite : {MakeSprite(1000, 2000), BackgroundSprite{}}) {
        // Cleared on each pass, so the second cannot succeed on the sprite left by the first.
        image->sprite = nullptr;
        Announce(levelSprite, templates);
        EXPECT_EQ(image->sprite, defaultSprite);
        EXPECT_EQ(image->color, controller->defaultBackgroundColor);
        // The default sprite is 270 x 480, so at height 1920 it is 270 / 480 * 1920 = 1080 wide.
        EXPECT_EQ(image->GetRectTransform()->SizeDelta(), Vector2(1080, 1920));
        // Still two on the second pass: new decorations replace the old ones instead of adding to
        // them.
        EXPECT_EQ(Objects().size(), 2u);
    }
    // Switched off again, the level's own picture counts from the next level on.
    AbTestController::SetIsDefaultBackground(false);
    const auto own = MakeSprite(1000, 2000);
    Announce(own, {});
    EXPECT_EQ(image->sprite, own);
    EXPECT_EQ(image->color, engine::Color::White());
}

TEST_F(BackgroundTest, DebugSwitchChangesOnlyThePicture) {
    Announce(MakeSprite(1000, 2000), templates);
    const auto before = Objects();
    controller->DebugWindowOnNeedSetDefaultBackground();
    EXPECT_EQ(image->sprite, defaultSprite);
    EXPECT_EQ(image->color, controller->defaultBackgroundColor);
    // Equal handles mean the same objects are still listed, not rebuilt copies.
    EXPECT_EQ(Objects(), before);
}

TEST_F(BackgroundTest, LevelWithoutPictureKeepsThePreviousOne) {
    const auto first = MakeSprite(1000, 2000);
    Announce(first, {});
    image->color = {0.2f, 0.3f, 0.4f, 1.0f};
    Announce(nullptr, {});
    EXPECT_EQ(image->sprite, first);
    EXPECT_EQ(image->color, engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), Vector2(1080, 2160));
}

// A window resized (or switched to the full screen) gets its picture fitted again.
TEST_F(BackgroundTest, AResizedScreenRefitsThePicture) {
    Announce(MakeSprite(540, 960), {});
    engine::Screen::SetSize(1920, 1080);
    engine->Step(1.0f / 60.0f);
    EXPECT_NEAR(image->GetRectTransform()->SizeDelta().x, 1920.0f, 0.01f);
    EXPECT_GE(image->GetRectTransform()->SizeDelta().y, 1080.0f);
}

TEST_F(BackgroundTest, DecorationsLiveUntilALevelBringsTemplates) {
    // Before the first templates arrive there is no list at all, which differs from the empty list
    // checked further down.
    EXPECT_FALSE(controller->ExistedBackgroundObjects().has_value());
    Announce(nullptr, templates);
    const auto first = Objects();
    ASSERT_EQ(first.size(), 2u);

    // No templates: the old decorations stay.
    Announce(nullptr, {});
    // A frame is stepped so that any deferred destruction would have taken effect before the
    // handles are checked.
    engine->Step(0.1f);
    EXPECT_EQ(Objects(), first);
    EXPECT_TRUE(first[0] && first[1]);

    // Templates but a count range below one: none are made, the old ones still go.
    controller->objectsCount = {0.5f, 0.9f};
    Announce(nullptr, templates);
    engine->Step(0.1f);
    ASSERT_TRUE(controller->ExistedBackgroundObjects().has_value());
    EXPECT_TRUE(Objects().empty());
    // A handle tests false once its object is destroyed.
    EXPECT_FALSE(first[0] || first[1]);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(BackgroundTest, DecorationsAreMadeUnderTheParentWithinTheOffsets) {
    // Whatever is drawn between 3 and 3.99 is cut down to 3.
    controller->objectsCount = {3.0f, 3.99f};
    // With the parent away from the origin, offsets applied in world space would fail the local
    // bounds below.
    parent->SetPosition({0.0f, 5.0f, 6.0f});
    Announce(nullptr, templates);
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), 3u);
    for (const auto& object : objects) {
        const engine::SceneObject& owner = object->Owner();
        EXPECT_EQ(owner.ParentPtr(), parent.Get());
        const Vector3 local = owner.LocalPosition();
        // The sign is drawn separately from the size, so x and y are compared by magnitude: each
        // lies between 1 and 5 on either side of the parent.
        EXPECT_GE(std::abs(local.x), 1.0f);
        EXPECT_LE(std::abs(local.x), 5.0f);
        EXPECT_GE(std::abs(local.y), 1.0f);
        EXPECT_LE(std::abs(local.y), 5.0f);
        // z takes no sign.
        EXPECT_GE(local.z, 0.0f);
        EXPECT_LE(local.z, 2.0f);
    }
}

TEST_F(BackgroundTest, PlacementKeepsDecorationsApartInBothAxes) {
    controller->objectsCount = {4.0f, 4.0f};
    controller->minOffset = {0.0f, 0.0f, 0.0f};
    // With signs, each axis spans -20 to 20. An earlier decoration blocks a strip at most 2 wide
    // on each axis, so even the fourth has plenty of room within its attempts. The fixed seed
    // makes the outcome repeatable.
    controller->maxOffset = {20.0f, 20.0f, 0.0f};
    controller->distanceBetweenObjects = {1.0f, 1.0f};
    // Compared in the world, wherever the parent stands.
    parent->SetPosition({3.0f, 5.0f, 6.0f});
    Announce(nullptr, templates);
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), 4u);
    for (size_t i = 0; i < objects.size(); ++i) {
        for (size_t j = i + 1; j < objects.size(); ++j) {
            const Vector3 a = objects[i]->Owner().Position();
            const Vector3 b = objects[j]->Owner().Position();
            // Both axes have to be apart for every pair; distance in one does not make up for
            // closeness in the other.
            EXPECT_GE(std::abs(a.x - b.x), 1.0f) << i << " and " << j;
            EXPECT_GE(std::abs(a.y - b.y), 1.0f) << i << " and " << j;
        }
    }
}

// Offsets fixed at (5, 1, 0): candidates differ only by their signs, so after the first
// decoration every candidate of the second is either at its x or 10 away, and 0 or 2 away in y.
TEST_F(BackgroundTest, PlacementGivesUpAfterTenAttemptsAndTakesTheLastCandidate) {
    struct Case {
        const char* name;
        Vector2 distance;
        int secondAttempts;
    };
    // In the second case y differs by 0 or 2, below 3, and in the third x differs by 0 or 10,
    // below 11. Every candidate for the second decoration therefore conflicts, whatever signs are
    // drawn.
    const Case cases[] = {
        {"no separation", {0.0f, 0.0f}, 1},
        // Far away in x but within the y separation: still a conflict.
        {"y conflicts always", {1.0f, 3.0f}, BackgroundController::MAX_TRY_GENERATION_COUNT},
        {"x conflicts always", {11.0f, 0.0f}, BackgroundController::MAX_TRY_GENERATION_COUNT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding again for each case starts the draw count at zero, as ValueAfter assumes.
        engine::Random::InitState(SEED);
        controller->objectsCount = {2.0f, 2.0f};
        controller->minOffset = controller->maxOffset = {5.0f, 1.0f, 0.0f};
        controller->distanceBetweenObjects = c.distance;
        Announce(nullptr, templates);
        const auto objects = Objects();
        ASSERT_EQ(objects.size(), 2u);
        for (const auto& object : objects) {
            const Vector3 p = object->Owner().LocalPosition();
            // The exhausted search still places the decoration, at one of the regular candidate
            // positions.
            EXPECT_EQ(std::abs(p.x), 5.0f);
            EXPECT_EQ(std::abs(p.y), 1.0f);
        }
        // The leading 1 is the draw for the object count. One attempt for each decoration gives 1
        // + 15 + 15 = 31 draws; ten for the second give 1 + 15 + 60 = 76.
        const int draws = 1 + DrawsOfOneObject(1) + DrawsOfOneObject(c.secondAttempts);
        // The next value matches only if exactly that many draws came before it, which reveals the
        // number of attempts from outside the controller.
        EXPECT_FLOAT_EQ(engine::Random::Value(), ValueAfter(draws));
    }
}

TEST_F(BackgroundTest, DecorationsSpinAndDriftEveryFrameWithoutWrapping) {
    auto root = std::make_unique<engine::SceneObject>("Spinner");
    auto motion = root->AddComponent<BackgroundObject>();
    // Equal minimum and maximum values take the chance out of the motion, so exact results can be
    // expected.
    motion->minRotateSpeed = motion->maxRotateSpeed = {0.0f, 300.0f, 0.0f};
    motion->minMoveSpeed = motion->maxMoveSpeed = {1.0f, -2.0f, 0.5f};
    motion->minStartEulerAngles = motion->maxStartEulerAngles = {0.0f, 30.0f, 0.0f};
    controller->objectsCount = {1.0f, 1.0f};
    Announce(nullptr, {std::make_shared<engine::Prefab>(std::move(root))});
    ASSERT_EQ(Objects().size(), 1u);
    const auto object = Objects()[0];
    EXPECT_EQ(object->rotateSpeed, Vector3(0.0f, 300.0f, 0.0f));
    EXPECT_EQ(object->moveSpeed, Vector3(1.0f, -2.0f, 0.5f));
    EXPECT_EQ(object->eulerAngles, Vector3(0.0f, 30.0f, 0.0f));
    EXPECT_NEAR(object->Owner().EulerAngles().y, 30.0f, 1e-3f);
    // The starting place is still random, so movement is measured as a difference from it.
    const Vector3 start = object->Owner().Position();

    for (int frame = 0; frame < 4; ++frame) {
        engine->Step(0.5f);
    }
    // Four frames of half a second: 600 degrees kept as such, the turn shown modulo 360.
    EXPECT_NEAR(object->eulerAngles.y, 630.0f, 1e-3f);
    // The stored angle is 30 + 300 * 2 = 630, and the object's own rotation reads 630 - 360 = 270.
    EXPECT_NEAR(object->Owner().EulerAngles().y, 270.0f, 1e-2f);
    const Vector3 moved = object->Owner().Position() - start;
    // Two seconds at speed (1, -2, 0.5) give a shift of (2, -4, 1).
    EXPECT_NEAR(moved.x, 2.0f, 1e-4f);
    EXPECT_NEAR(moved.y, -4.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
