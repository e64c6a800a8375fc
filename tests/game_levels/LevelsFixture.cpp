/*
 * Builds the surroundings of a level test and takes them down again. The constructor makes its
 * tween manager and in-memory store the current ones, seeds the random generator and points the
 * resource system at a fresh directory. WriteChunk puts a short text file there; when its path is
 * loaded, LoadTestChunk parses the file and MakeChunkObject builds the objects in code. These are
 * process-wide settings, so the destructor undoes them in an order that keeps them valid while the
 * engine shuts down.
 */
#include "LevelsFixture.h"

#include <unistd.h>
#include <fstream>
#include <sstream>

#include "engine/assets/Mesh.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/board/Chunk.h"
#include "game/board/ObjectPart.h"
#include "game/kit/AnalyticsRecorder.h"
#include "game/kit/TavKit.h"

namespace game::test {

namespace {

// Shared by WriteChunk and the loader registration; if the two differed, written chunks would not
// be found.
constexpr const char* CHUNK_EXTENSION = ".testchunk";

// Steps the current tween manager in the frame loop, after the routines.
class TweenSystem final : public engine::EngineSystem {
  public:
    // Looks up the current manager in each frame instead of holding one, so a manager must be
    // current whenever the engine steps.
    void AfterRoutines() override {
        engine::TweenManager::Current().Update(engine::Time::DeltaTime(),
                                               engine::Time::UnscaledDeltaTime());
    }
};

// A box; its 12 triangles are spread over `subMeshes` sub-meshes, in order.
std::shared_ptr<engine::Mesh> BoxMesh(const engine::Vector3& size, const engine::Vector3& center,
                                      int subMeshes) {
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Vector3 h = size * 0.5f;
    // The three low bits of i choose the side on x, y and z: corner 5, binary 101, lies at +x, -y,
    // +z. Triangles share these eight corners, so a normal points from the centre out through its
    // corner.
    for (int i = 0; i < 8; ++i) {
        mesh->positions.push_back(
            center + engine::Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
        mesh->normals.push_back(engine::Math::Normalized(mesh->positions.back() - center));
    }
    const std::vector<std::uint32_t> triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6,
                                                  0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7,
                                                  0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh->subMeshes.resize(static_cast<size_t>(subMeshes));
    // Needs 1 to 12 sub-meshes, since the result is a divisor below. With 5 the share is 2
    // triangles, and the min gives the rest to the last one: triangles 8 to 11 all go to sub-mesh
    // 4.
    const size_t perSubMesh = 12 / static_cast<size_t>(subMeshes);
    for (size_t t = 0; t < 12; ++t) {
        const size_t s = std::min(t / perSubMesh, static_cast<size_t>(subMeshes - 1));
        mesh->subMeshes[s].insert(mesh->subMeshes[s].end(), triangles.begin() + 3 * t,
                                  triangles.begin() + 3 * t + 3);
    }
    mesh->RecalculateBounds();
    return mesh;
}

std::filesystem::path MakeContentRoot() {
    const char* base = std::getenv("PW_TEST_TMP");
    const std::filesystem::path root =
        (base && *base ? std::filesystem::path(base)
                       : std::filesystem::temp_directory_path() / "pw-test-tmp");
    // Set only while a test is running, so the fixture cannot be built outside one. The process id
    // keeps parallel runs of the same test apart.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("game_levels-") + info->test_suite_name() + "-" + info->name() +
                       "-" + std::to_string(getpid());
    for (char& c : name) {
        // Parameterized tests have slashes in their names, which would otherwise make nested
        // directories.
        if (c == '/') {
            c = '_';
        }
    }
    const std::filesystem::path dir = root / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// "<group> <type> [<background>]" in a file makes the chunk template of that classification
// (a puzzle chunk with that background picture when one is named).
std::shared_ptr<engine::Asset> LoadTestChunk(const engine::AssetFile& file) {
    const std::optional<std::string> text = engine::ReadFileText(file);
    if (!text) {
        return nullptr;
    }
    std::istringstream in(*text);
    int group = 0;
    int type = 0;
    if (!(in >> group >> type)) {
        file.Error("", "expected \"<group> <type>\"");
        return nullptr;
    }
    ChunkShape shape;
    shape.group = static_cast<ChunkGroup>(group);
    shape.type = static_cast<ChunkType>(type);
    in >> shape.background;
    // When the file has no third word, the background stays empty and a plain BaseChunk is built.
    // Reading stops at white space, so a background path must not contain any.
    auto root = MakeChunkObject(shape);
    root->SetName(file.resourcePath);  // instances tell where they came from
    return std::make_shared<engine::Prefab>(std::move(root));
}

}  // namespace

std::shared_ptr<engine::Material> NamedMaterial(const std::string& name) {
    auto material = std::make_shared<engine::Material>();
    // The name is kept in the shader field. Two calls with one name still give two separate
    // materials.
    material->shader = name;
    return material;
}

std::unique_ptr<engine::SceneObject> MakeChunkObject(const ChunkShape& shape) {
    auto root = std::make_unique<engine::SceneObject>("Chunk");
    engine::Handle<BaseChunk> chunk;
    if (shape.background.empty()) {
        chunk = root->AddComponent<BaseChunk>();
    } else {
        auto puzzle = root->AddComponent<Chunk>();
        puzzle->chunkInfo.backgroundSprite = std::make_shared<engine::Sprite>();
        puzzle->chunkInfo.backgroundSprite->SetResourcePath(shape.background);
        // A board of one part, enough to load as a puzzle.
        auto partObject = std::make_unique<engine::SceneObject>("Part");
        const engine::Handle<ObjectPart> part = partObject->AddComponent<ObjectPart>();
        root->AdoptDetachedChild(std::move(partObject));
        // Both lists refer to the same part through its handle. Handing the part object to the
        // root moves the ownership, not the object, so the handle taken before stays good.
        puzzle->allParts = {ObjectPartColumn{{part}}};
        puzzle->randomPartColumns = {ObjectPartColumn{{part}}};
        chunk = puzzle;
    }
    // Set through the base handle, so both kinds of chunk get their classification and ground from
    // the same code.
    chunk->chunkGroup = shape.group;
    chunk->chunkType = shape.type;

    auto ground = std::make_unique<engine::SceneObject>("Ground");
    auto filter = ground->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(BoxMesh(shape.groundSize, shape.groundCenter, shape.subMeshes));
    ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(shape.materials);
    ground->SetLayer(3);
    chunk->groundMeshFilter = filter;
    root->AdoptDetachedChild(std::move(ground));
    return root;
}

LevelsTest::LevelsTest()
    : contentRoot(MakeContentRoot()),
      tweens(std::make_unique<engine::TweenManager>()),
      settings(engine::StoredSettings::OpenInMemory()),
      engine(std::make_unique<engine::Engine>()) {
    engine::TweenManager::SetCurrent(tweens.get());
    engine::StoredSettings::SetCurrent(settings.get());
    engine->AddSystem(std::make_unique<TweenSystem>());
    // A fixed seed makes the random choices of a test the same in each run.
    engine::Random::InitState(12345);
    TavKit::SetGameConfig({});
    AnalyticsRecorder::Clear();
    engine::Resources::Reset();
    // Root and loader come after Reset, so whatever it drops, these two are in place when the test
    // body starts.
    engine::Resources::SetRoot(contentRoot);
    engine::Resources::RegisterLoader(CHUNK_EXTENSION, LoadTestChunk);
}

LevelsTest::~LevelsTest() {
    // The engine goes first, while the tween manager and store it may use are still current. Both
    // are then unset before the members that own them are destroyed, so no current pointer
    // outlives its object.
    engine.reset();
    engine::Resources::Reset();
    TavKit::SetGameConfig({});
    AnalyticsRecorder::Clear();
    engine::StoredSettings::SetCurrent(nullptr);
    engine::TweenManager::SetCurrent(nullptr);
    // A failed test leaves its files behind for inspection. The error_code form is used because an
    // exception leaving a destructor would end the whole run.
    if (!HasFailure()) {
        std::error_code ec;
        std::filesystem::remove_all(contentRoot, ec);
    }
}

void LevelsTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine->Step(FRAME);
    }
}

void LevelsTest::Run(float seconds) {
    // The small allowance absorbs rounding in the summed frame times. Run(1.0f) should take 60
    // frames, and a sum a hair below 1 would otherwise cost one more.
    const double end = engine->Clock().time + seconds - 1e-4;
    while (engine->Clock().time < end) {
        engine->Step(FRAME);
    }
}

void LevelsTest::WriteChunk(const std::string& path, ChunkGroup group, ChunkType type,
                            const std::string& background) {
    const std::filesystem::path file = contentRoot / (path + CHUNK_EXTENSION);
    // Lets a path contain folders, as in "levels/a1".
    std::filesystem::create_directories(file.parent_path());
    // The enums are written as the numbers LoadTestChunk casts back. The stream is a temporary, so
    // the file is closed and complete when the statement ends.
    std::ofstream(file) << static_cast<int>(group) << ' ' << static_cast<int>(type) << ' '
                        << background << '\n';
}

}  // namespace game::test
