/*
 * Checks the autoplayer's planner on small hand-made boards: given the home arrangement and the
 * current one, it returns one drag towards home, or nothing when the board is solved or the two
 * cannot be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/board/ObjectPart.h"

namespace {

using game::PartColumns;
using Part = engine::Handle<game::ObjectPart>;

class PlanNextDragTest : public ::testing::Test {
  protected:
    Part NewPart() {
        auto object = engine::SceneObject::Create("Part");
        return object->AddComponent<game::ObjectPart>();
    }
    // The outer vector holds the columns and each inner one its parts by row, so {{a, b}} is one
    // column with a in row 0 and b in row 1.
    static PartColumns Columns(std::vector<std::vector<Part>> columns) {
        PartColumns result;
        for (auto& column : columns) {
            result.push_back({std::move(column)});
        }
        return result;
    }

    engine::Engine engine;
};

TEST_F(PlanNextDragTest, ASwappedPairIsOneDragAlongTheColumn) {
    const Part a = NewPart();
    const Part b = NewPart();
    // Home comes first, then the current board. Part a belongs in row 0 but stands in row 1, so
    // dragging row 1 to row 0 solves the pair.
    const auto drag = app::PlanNextDrag(Columns({{a, b}}), Columns({{b, a}}), false);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->fromColumn, 0);
    EXPECT_EQ(drag->fromRow, 1);
    EXPECT_EQ(drag->toRow, 0);
    EXPECT_FALSE(app::PlanNextDrag(Columns({{a, b}}), Columns({{a, b}}), false)) << "solved";
}

// A board that broken content left half built has nothing to plan; before, the planner read
// past the end of the current arrangement.
TEST_F(PlanNextDragTest, ABoardOfAnotherShapeOrWithAnEmptySlotPlansNothing) {
    const Part a = NewPart();
    const Part b = NewPart();
    struct Case {
        const char* name;
        PartColumns home;
        PartColumns current;
    };
    const std::vector<Case> cases = {
        {"fewer columns now", Columns({{a}, {b}}), Columns({{b}})},
        {"no columns now", Columns({{a, b}}), {}},
        {"a shorter column now", Columns({{a, b}}), Columns({{b}})},
        {"an empty home slot", Columns({{Part(), b}}), Columns({{b, a}})},
        {"an empty current slot", Columns({{a, b}}), Columns({{b, Part()}})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(app::SameShapeAndFilled(c.home, c.current)) << c.name;
        // Planned with both values of the flag, since neither may yield a drag on such a board.
        EXPECT_FALSE(app::PlanNextDrag(c.home, c.current, false)) << c.name;
        EXPECT_FALSE(app::PlanNextDrag(c.home, c.current, true)) << c.name;
    }
}

}  // namespace
