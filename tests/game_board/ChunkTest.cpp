/*
 * These tests cover how a chunk presents its columns of parts, what a cloned chunk refers to, and
 * the small types beside it: column bounds, coordinate equality and the corners of the ground.
 * Columns are authored from the top down, while the views handed to game code read from the bottom
 * up. A view is built once and then shared, so edits to the authored lists must come before the
 * first read.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "BoardFixture.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Instantiate.h"
#include "engine/graphics/MeshFilter.h"
#include "game/board/BaseChunk.h"
#include "game/board/Coordinate.h"

namespace game::test {
namespace {

using ChunkTest = BoardTest;

TEST_F(ChunkTest, ViewsReadEachColumnBottomUpAndAreMadeOnce) {
    const BuiltChunk built = BuildChunk({.columns = 2, .rows = 3});
    Chunk& chunk = *built.chunk;
    // Authored top-down (P, Q, R) reads bottom-up (R, Q, P).
    const auto view = chunk.AllParts();
    ASSERT_EQ(view->size(), 2u);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ((*view)[static_cast<size_t>(i)][j], built.Part(i, j));
        }
    }
    // In a column of three, view row j is authored entry 2 - j, so authored entry 0 is the top
    // part, row 2.
    EXPECT_EQ(chunk.allParts[0][0], built.Part(0, 2));

    // The same list on every read; later edits of the authored list do not reach it.
    chunk.allParts[0].SetItem(0, built.Part(1, 1));
    EXPECT_EQ(chunk.AllParts(), view);
    // Row 2 of the view corresponds to the authored entry just replaced, yet it still gives the
    // old part.
    EXPECT_EQ((*chunk.AllParts())[0][2], built.Part(0, 2));
    // The board is solved, so both views list the same parts; the comparison is of list identity,
    // not of contents.
    EXPECT_NE(chunk.RandomPartColumns(), view);
}

TEST_F(ChunkTest, OneByOneChunkHasOneColumnOfOnePart) {
    const BuiltChunk built = BuildChunk({.columns = 1, .rows = 1});
    for (const auto& view : {built.chunk->AllParts(), built.chunk->RandomPartColumns()}) {
        ASSERT_EQ(view->size(), 1u);
        ASSERT_EQ((*view)[0].Count(), 1);
        EXPECT_EQ((*view)[0][0], built.Part(0, 0));
    }
}

TEST_F(ChunkTest, InstantiatedChunkPointsIntoItsCopy) {
    const BuiltChunk built =
        BuildChunk({.columns = 2, .rows = 2, .start = {{{1, 0}, {0, 1}}, {{0, 0}, {1, 1}}}});
    auto copy = engine::Instantiate(*built.chunk);
    ASSERT_TRUE(copy);
    const auto original = built.chunk->RandomPartColumns();
    const auto cloned = copy->RandomPartColumns();
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const auto& part = (*cloned)[static_cast<size_t>(i)][j];
            ASSERT_TRUE(part);
            // A clone that kept its source's references would fail here and in the parent check
            // below. The matching name shows that the new part is the counterpart of the old one,
            // not just some part of the copy.
            EXPECT_NE(part, (*original)[static_cast<size_t>(i)][j]);
            EXPECT_TRUE(part->Owner().IsChildOf(copy->Owner()));
            EXPECT_EQ(part->Owner().Name(), (*original)[static_cast<size_t>(i)][j]->Owner().Name());
        }
    }
    EXPECT_TRUE(copy->FullObject()->IsChildOf(copy->Owner()));
    EXPECT_FALSE(copy->FullObject()->ActiveSelf());
}

// A null entry still counts as an item. Valid indices run from 0 to Count() - 1, so with one entry
// both 1 and -1 are refused, for reading or writing alike.
TEST(ObjectPartColumnTest, IndexOutsideTheColumnIsOutOfRange) {
    ObjectPartColumn column;
    EXPECT_EQ(column.Count(), 0);
    EXPECT_THROW(column.Item(0), std::out_of_range);
    column.Add(nullptr);
    EXPECT_EQ(column.Count(), 1);
    EXPECT_NO_THROW(column.SetItem(0, nullptr));
    EXPECT_THROW(column.SetItem(1, nullptr), std::out_of_range);
    EXPECT_THROW(column.Item(-1), std::out_of_range);
}

TEST(CoordinateTest, EqualityNeedsAnOtherWithTheSameFields) {
    const Coordinate a(2, 3);
    const Coordinate same(2, 3);
    // The same two numbers exchanged, so a comparison that ignored which field holds which would
    // be caught.
    const Coordinate other(3, 2);
    EXPECT_TRUE(a.IsEquals(&same));
    EXPECT_FALSE(a.IsEquals(&other));
    EXPECT_FALSE(a.IsEquals(nullptr));
    const Coordinate origin;
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
}

TEST_F(ChunkTest, GroundExtentScalesTheHalfSizeButNotTheCentre) {
    auto object = engine::SceneObject::Create("Ground");
    object->SetPosition({10.0f, 0.0f, 0.0f});
    object->SetLocalScale({2.0f, 1.0f, 1.0f});
    auto mesh = std::make_shared<engine::Mesh>();
    // Bounds with centre (1, 0, 0) and extents (2, 1, 3).
    mesh->positions = {{-1.0f, -1.0f, -3.0f}, {3.0f, 1.0f, 3.0f}};
    auto filter = object->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto chunk = object->AddComponent<BaseChunk>();
    chunk->groundMeshFilter = filter;

    // Along x the centre is 10 + 1 = 11, with the mesh centre left unscaled, and the half size is
    // 2 * 2 = 4, giving 7 and 15. Scaling the centre as well would give 8 and 16.
    EXPECT_TRUE(engine::Math::Approximately(chunk->LeftDownPosition(), {7.0f, -1.0f, -3.0f}));
    EXPECT_TRUE(engine::Math::Approximately(chunk->RightUpPosition(), {15.0f, 1.0f, 3.0f}));

    // A filter without a mesh and a chunk without a filter must both raise the error instead of
    // yielding a corner.
    filter->SetSharedMesh(nullptr);
    EXPECT_THROW(chunk->LeftDownPosition(), engine::MissingObjectError);
    chunk->groundMeshFilter = nullptr;
    EXPECT_THROW(chunk->RightUpPosition(), engine::MissingObjectError);
}

}  // namespace
}  // namespace game::test
