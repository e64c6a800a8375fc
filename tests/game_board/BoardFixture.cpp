/*
 * Builds a playable board in memory and runs it with an engine, so that tests need no stored
 * scenes. BuildChunk makes the ground, the grid of parts and the full object, and fills the
 * chunk's lists for the solved and the starting order. StartLevel hands that chunk to a configured
 * level, and Step and Run then advance time in fixed frames. SlotOf and CurrentHomes read the
 * board back in grid terms. The tween manager, settings and lock settings are set as current
 * before a test and cleared after it.
 */
#include "BoardFixture.h"

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/board/LevelInfo.h"
#include "game/board/ObjectPartSettings.h"
#include "game/kit/TavKit.h"

namespace game::test {

namespace {

// Steps the current tween manager in the frame loop, after the routines.
class TweenSystem final : public engine::EngineSystem {
  public:
    // Looks the manager up every frame, so it follows whichever one is current. Routines have run
    // by then, so a tween they start is already advanced in the same frame.
    void AfterRoutines() override {
        engine::TweenManager::Current().Update(engine::Time::DeltaTime(),
                                               engine::Time::UnscaledDeltaTime());
    }
};

std::shared_ptr<engine::Mesh> BoxMesh(const engine::Vector3& size) {
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Vector3 h = size * 0.5f;
    // The three bits of i pick the sign on x, y and z. For example, i = 5 is binary 101 and gives
    // (h.x, -h.y, h.z).
    for (int i = 0; i < 8; ++i) {
        mesh->positions.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    }
    // Two triangles cover the -z side alone, made of corners 0 to 3. The bounds still span the
    // whole box because they come from all eight positions.
    mesh->subMeshes.push_back({0, 1, 2, 1, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Material> PartMaterial() {
    auto material = std::make_shared<engine::Material>();
    material->shader = "Part";
    material->SetFloat(ObjectPart::FACTOR_SHADER_ID, 1.0f);
    material->SetColor(ObjectPart::UNFILLED_COLOR_SHADER_ID, engine::Color::White());
    return material;
}

AnimationInfo Timing(float duration) {
    AnimationInfo info;
    info.duration = duration;
    return info;
}

}  // namespace

// Puts every slot in its own place: Solved(2, 3) gives column 1 as {1, 0}, {1, 1}, {1, 2}. Row 0
// is the lowest, since BuildChunk raises y with the row.
Arrangement Solved(int columns, int rows) {
    Arrangement start(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            start[static_cast<size_t>(i)].push_back({i, j});
        }
    }
    return start;
}

BuiltChunk BuildChunk(const ChunkShape& shape) {
    BuiltChunk built;
    auto root = engine::SceneObject::Create("Chunk");
    built.chunk = root->AddComponent<Chunk>();
    Chunk& chunk = *built.chunk;

    auto ground = engine::SceneObject::Create("Ground", root);
    auto groundFilter = ground->AddComponent<engine::MeshFilter>();
    groundFilter->SetSharedMesh(BoxMesh({6.0f, 0.2f, 3.0f}));
    chunk.groundMeshFilter = groundFilter;

    auto parent = engine::SceneObject::Create("Parts", root);
    chunk.objectParentTransform = parent;

    // One material and one mesh serve all the parts. A test that sees a single part change its
    // look therefore knows that the part took its own material.
    const auto material = PartMaterial();
    const auto partMesh = BoxMesh({shape.partSize.x, shape.partSize.y, 1.0f});
    built.parts.resize(static_cast<size_t>(shape.columns));
    for (int i = 0; i < shape.columns; ++i) {
        for (int j = 0; j < shape.rows; ++j) {
            auto object = engine::SceneObject::Create(
                "Piece_" + std::to_string(i) + "_" + std::to_string(j), parent);
            // The position is that of the part's centre, so the outer edge of the grid lies half a
            // part beyond origin.
            object->SetPosition(shape.origin +
                                engine::Vector3(i * shape.partSize.x, j * shape.partSize.y, 0.0f));
            object->AddComponent<engine::MeshFilter>()->SetSharedMesh(partMesh);
            auto renderer = object->AddComponent<engine::MeshRenderer>();
            renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(
                static_cast<size_t>(shape.materialsPerPart), material));
            // The same size as the mesh, so neighbouring colliders meet without gaps and a ray
            // finds the part that is seen there.
            object->AddComponent<engine::BoxCollider>()->size =
                engine::Vector3(shape.partSize.x, shape.partSize.y, 1.0f);
            auto part = object->AddComponent<ObjectPart>();
            part->partMeshRenderer = renderer;
            // built.parts is indexed by home column and row, counted from the bottom, and stays
            // that way however the board is shuffled.
            built.parts[static_cast<size_t>(i)].push_back(part);
        }
    }

    // Authored lists run from the top part down.
    const Arrangement start = shape.start.empty() ? Solved(shape.columns, shape.rows) : shape.start;
    for (int i = 0; i < shape.columns; ++i) {
        ObjectPartColumn& home = chunk.allParts.emplace_back();
        ObjectPartColumn& random = chunk.randomPartColumns.emplace_back();
        // Counts down because the chunk's lists start at the top: with three rows the parts are
        // added in the order 2, 1, 0.
        for (int j = shape.rows - 1; j >= 0; --j) {
            home.Add(built.Part(i, j));
            // start[i][j] names the home slot of the part that begins at column i, row j. Using
            // at() makes a start that is smaller than the shape throw instead of reading past its
            // end.
            const Slot s = start.at(static_cast<size_t>(i)).at(static_cast<size_t>(j));
            random.Add(built.Part(s.column, s.row));
        }
    }

    auto full = engine::SceneObject::Create("Full", root);
    full->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        BoxMesh({shape.columns * shape.partSize.x, shape.rows * shape.partSize.y, 1.0f}));
    full->AddComponent<engine::MeshRenderer>()->SetSharedMaterials({PartMaterial()});
    // Centres the full object on the grid. With three columns of width 1 the part centres are at
    // 0, 1 and 2, and the middle is (3 - 1) * 1 * 0.5 = 1.
    full->SetPosition(shape.origin + engine::Vector3((shape.columns - 1) * shape.partSize.x * 0.5f,
                                                     (shape.rows - 1) * shape.partSize.y * 0.5f,
                                                     0.0f));
    // Hidden at first, since it covers the same space as the parts.
    full->SetActive(false);
    chunk.fullObject = full;
    return built;
}

BoardTest::BoardTest()
    : tweens(std::make_unique<engine::TweenManager>()),
      settings(engine::StoredSettings::OpenInMemory()),
      engine(std::make_unique<engine::Engine>()) {
    // The current manager and settings are set before the test makes any level, so code that asks
    // for them finds these and not ones from an earlier test.
    engine::TweenManager::SetCurrent(tweens.get());
    engine::StoredSettings::SetCurrent(settings.get());
    engine->AddSystem(std::make_unique<TweenSystem>());
    // The config is static, so a control flag switched on by an earlier test would otherwise still
    // be on.
    TavKit::SetGameConfig({});

    auto lockSettings = std::make_shared<ObjectPartSettings>();
    // Times are a tenth of a second so that a test gets through a lock animation in few frames.
    lockSettings->fillAnimationInfo = Timing(0.1f);
    lockSettings->bounceScale = 1.2f;
    lockSettings->bounceScaleAnimationInfo = Timing(0.1f);
    lockSettings->normalScale = 1.0f;
    lockSettings->normalScaleAnimationInfo = Timing(0.1f);
    ObjectPartSettings::SetInstance(lockSettings);

    cameraObject = engine::SceneObject::Create("Camera");
    cameraObject->SetPosition({1.0f, 1.0f, -10.0f});
    cameraObject->AddComponent<engine::Camera>()->isMainCamera = true;
}

BoardTest::~BoardTest() {
    // The engine goes first, while the tween manager and settings are still current, so anything
    // in the scene that uses them as it is destroyed still finds them. The current pointers are
    // cleared afterwards, before the members they point to are freed.
    engine.reset();
    ObjectPartSettings::SetInstance(nullptr);
    TavKit::SetGameConfig({});
    engine::StoredSettings::SetCurrent(nullptr);
    engine::TweenManager::SetCurrent(nullptr);
}

void BoardTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine->Step(FRAME);
    }
}

void BoardTest::Run(float seconds) {
    // The small allowance absorbs rounding in the summed frame times. Without it, a clock just
    // under the target, such as 0.19999 for 0.2, would cost one extra frame.
    const double end = engine->Clock().time + seconds - 1e-4;
    while (engine->Clock().time < end) {
        engine->Step(FRAME);
    }
}

engine::Handle<Level> BoardTest::MakeLevel() {
    auto level = engine::SceneObject::Create("Level")->AddComponent<Level>();
    level->changeObjectsSpeed = 10.0f;
    level->changeObjectCurve = engine::AnimationCurve::Linear();
    level->fixedColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    level->showObjectAnimationInfo = Timing(0.2f);
    level->hideObjectAnimationInfo = Timing(0.2f);
    level->fastRotateAnimationInfo = Timing(0.5f);
    // A constant curve keeps the fast rotation at one value for its whole duration, which makes
    // the turned angle easy to work out.
    level->fastRotateAnimationInfo.curve = engine::AnimationCurve::Constant(1.0f);
    level->fastRotateSpeed = 720.0f;
    level->rotateSpeed = 90.0f;
    level->endPartAnimationInfo = Timing(0.3f);
    level->endUpScale = 1.1f;
    level->upScaleAnimationInfo = Timing(0.1f);
    level->endDownScale = 1.0f;
    level->downScaleAnimationInfo = Timing(0.1f);
    return level;
}

engine::Handle<Level> BoardTest::StartLevel(const BuiltChunk& built, bool finishShow) {
    auto level = MakeLevel();
    // The local info goes away when this returns, but the chunk list is held by a shared pointer.
    LevelInfo info;
    info.chunks = std::make_shared<ChunkList>(ChunkList{built.chunk});
    level->Initialize(info);
    if (finishShow) {
        // Two frames more than the show animation's 0.2 seconds, so it is over when the test
        // begins. With finishShow false the caller gets the level before any frame has run.
        Run(level->showObjectAnimationInfo.duration + 2 * FRAME);
    }
    return level;
}

void BoardTest::SetFixedControl(bool on) {
    // The config holds numbers rather than booleans. The change lasts until the fixture resets the
    // config.
    TavKit::GameConfig().is_fixed_control = on ? 1 : 0;
}

void BoardTest::SetDiagonalControl(bool on) {
    TavKit::GameConfig().is_diagonal_control = on ? 1 : 0;
}

// Gives where the part is now as {column, row} in the level's current lists, which may differ from
// its home slot.
Slot BoardTest::SlotOf(const Level& level, const engine::Handle<ObjectPart>& part) {
    int x = 0;
    int y = 0;
    Level::FindIndexOfObjectPart(part, level.CurrentObjectParts(), x, y);
    return {x, y};
}

// Maps each place on the board to the home slot of the part standing there. If built.parts[1][0]
// is first in the level's column 0, homes[0][0] is {1, 0}. The rows come out in the order of the
// level's own lists.
Arrangement BoardTest::CurrentHomes(const Level& level, const BuiltChunk& built) {
    Arrangement homes;
    for (const ObjectPartColumn& column : level.CurrentObjectParts()) {
        auto& out = homes.emplace_back();
        for (const auto& part : column.parts) {
            // Stays {-1, -1} for a part that the built chunk does not contain, so a foreign part
            // stands out in a comparison.
            Slot home{-1, -1};
            for (size_t i = 0; i < built.parts.size(); ++i) {
                for (size_t j = 0; j < built.parts[i].size(); ++j) {
                    if (built.parts[i][j] == part) {
                        home = {static_cast<int>(i), static_cast<int>(j)};
                    }
                }
            }
            out.push_back(home);
        }
    }
    return homes;
}

}  // namespace game::test
