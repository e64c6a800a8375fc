#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "engine/graphics/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PointerCallbackSystem.h"

namespace game::test {
namespace {

// A part whose mesh fills only a sliver of its slot: its own box, in the part's space.
struct ThinPart {
    const char* name;
    int column;
    int row;
    engine::Vector3 center;
    engine::Vector3 size;
};

class PressAreaTest : public BoardTest {
  protected:
    PressAreaTest() {
        engine->AddSystem(std::make_unique<engine::InputSystem>());
        pointer = &static_cast<engine::PointerCallbackSystem&>(
            engine->AddSystem(std::make_unique<engine::PointerCallbackSystem>()));
    }

    // The object a press at the world point picks (empty when none).
    engine::Handle<engine::SceneObject> PressAt(const engine::Vector3& world) {
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        auto& queue = engine::InputSystem::Inject();
        queue.PointerDown({s.x, s.y});
        Step();
        const auto picked = pointer->PressedObject();
        queue.PointerUp();
        Step(2);
        return picked;
    }

    engine::PointerCallbackSystem* pointer = nullptr;
};

// The crown's top middle part has a box of 0.69 x 0.17 at its bottom edge; a chip in a
// corner, a sliver at a side and a part with no box height at all are as hard to hit.
TEST_F(PressAreaTest, APressAtASlotCentrePicksThePartStandingThere) {
    const std::vector<ThinPart> cases = {
        {"thin top edge (crown)", 1, 2, {0.0f, -0.35f, 0.0f}, {0.69f, 0.17f, 1.0f}},
        {"small corner chip", 0, 0, {-0.4f, -0.4f, 0.0f}, {0.1f, 0.1f, 1.0f}},
        {"sliver at the right", 2, 1, {0.45f, 0.0f, 0.0f}, {0.05f, 0.9f, 1.0f}},
        {"flat", 1, 0, {0.0f, 0.0f, 0.0f}, {0.9f, 0.0f, 1.0f}},
    };
    for (const ThinPart& thin : cases) {
        SCOPED_TRACE(thin.name);
        ChunkShape shape;
        // Scrambled, so that each thin part stands in another slot than its own.
        shape.start = {
            {{2, 2}, {1, 0}, {0, 1}}, {{1, 2}, {0, 0}, {2, 1}}, {{0, 2}, {2, 0}, {1, 1}}};
        const BuiltChunk built = BuildChunk(shape);
        auto box = built.Part(thin.column, thin.row)->GetComponent<engine::BoxCollider>();
        box->center = thin.center;
        box->size = thin.size;
        const auto level = StartLevel(built);

        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) {
                const auto standing = level->CurrentObjectParts()[c][r];
                const auto picked = PressAt(level->ObjectPartsStartPositions()[c][r]);
                EXPECT_EQ(picked, standing->GameObject()) << "slot " << c << ", " << r;
            }
        }
        engine::Destroy(level->GameObject());
        engine::Destroy(built.chunk->GameObject());
        Step();
    }
}

// Between two slots the press goes to the nearer one: the cells tile the board, the gaps
// included, and nothing outside the board is picked.
TEST_F(PressAreaTest, TheCellsTileTheBoardUpToItsEdges) {
    const BuiltChunk built = BuildChunk(ChunkShape{});
    const auto level = StartLevel(built);
    const auto& slots = level->ObjectPartsStartPositions();
    const engine::Vector3 a = slots[0][1];
    const engine::Vector3 b = slots[1][1];
    EXPECT_EQ(PressAt(glm::mix(a, b, 0.45f)), level->CurrentObjectParts()[0][1]->GameObject());
    EXPECT_EQ(PressAt(glm::mix(a, b, 0.55f)), level->CurrentObjectParts()[1][1]->GameObject());

    engine::Vector2 center;
    engine::Vector2 size;
    level->SlotCell(0, 0, center, size);
    const float pitch = b.x - a.x;
    EXPECT_NEAR(size.x, pitch, 1e-4f);
    const engine::Vector3 outside(slots[0][0].x - pitch * 0.6f, slots[0][0].y, slots[0][0].z);
    EXPECT_FALSE(PressAt(outside));
}

}  // namespace
}  // namespace game::test
