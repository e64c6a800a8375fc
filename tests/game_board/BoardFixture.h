#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenManager.h"
#include "game/board/Chunk.h"
#include "game/board/Level.h"
#include "game/board/ObjectPart.h"

namespace game::test {

inline constexpr float FRAME = 1.0f / 60.0f;

// Home slot of a part: column and row, row 0 at the bottom.
struct Slot {
    int column = 0;
    int row = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
};

// Where every part stands at the start: start[column][row] (row 0 at the bottom) is the home
// slot of the part placed there.
using Arrangement = std::vector<std::vector<Slot>>;

// The solved arrangement of a board.
Arrangement Solved(int columns, int rows);

// The shape of a code-built chunk.
struct ChunkShape {
    int columns = 3;
    int rows = 3;
    engine::Vector3 origin{0.0f};  // assembled position of the bottom-left part
    engine::Vector2 partSize{1.0f, 1.0f};
    Arrangement start{};  // empty: solved
    int materialsPerPart = 1;
};

// A chunk as a test builds it: root with Chunk, a ground, the parts' parent with one part
// per slot (mesh, renderer with part-shader materials, box collider, ObjectPart) standing
// assembled, and an inactive whole object.
struct BuiltChunk {
    engine::Handle<Chunk> chunk;
    // parts[column][row]: the part that belongs in that slot.
    std::vector<std::vector<engine::Handle<ObjectPart>>> parts;

    engine::Handle<ObjectPart> Part(int column, int row) const { return parts.at(column).at(row); }
    engine::Vector3 Home(int column, int row) const {
        return Part(column, row)->Owner().Position();
    }
};

BuiltChunk BuildChunk(const ChunkShape& shape);

// An engine with tweens stepped in its frame loop, an in-memory store, fresh remote values,
// lock settings, and a main camera looking at the board from -z.
class BoardTest : public ::testing::Test {
  protected:
    BoardTest();
    ~BoardTest() override;

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` have passed.
    void Run(float seconds);

    // A level with quick, linear timings, not yet initialized.
    engine::Handle<Level> MakeLevel();
    // Makes the level, initializes it with the chunk and optionally plays the show animation
    // to its end (the state is then Game).
    engine::Handle<Level> StartLevel(const BuiltChunk& built, bool finishShow = true);

    static void SetFixedControl(bool on);
    static void SetDiagonalControl(bool on);

    // Slot of a part in the level's current arrangement.
    static Slot SlotOf(const Level& level, const engine::Handle<ObjectPart>& part);
    // The home slots of the parts standing in the current arrangement, [column][row].
    static Arrangement CurrentHomes(const Level& level, const BuiltChunk& built);

    std::unique_ptr<engine::TweenManager> tweens;
    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<engine::Engine> engine;
    engine::Handle<engine::SceneObject> cameraObject;
};

}  // namespace game::test
