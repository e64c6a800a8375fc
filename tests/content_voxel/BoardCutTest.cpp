/*
 * Checks how a voxel grid is cut into board cells and how those cells become a chunk. The first
 * tests pass grids straight to CutBoard and look at the edges it returns. Later ones write a
 * source text in memory, parse it, pass it to BuildChunk and check the parts, slots and starting
 * arrangement. Edges are grid coordinates, so n cells have n + 1 edges, and a cell includes its
 * lower edge but not its upper one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/content/BoardCut.h"
#include "tools/content/ChunkModel.h"
#include "tools/content/ContentError.h"
#include "tools/content/VoxelSource.h"

namespace content {
namespace {

// With every voxel set, the bounding box is the whole grid, so the expected cuts follow from the
// size alone.
VoxelGrid FilledBox(int width, int height, int depth) {
    VoxelGrid grid(width, height, depth);
    for (int z = 0; z < depth; ++z) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                grid.Set(x, y, z, 1);
            }
        }
    }
    return grid;
}

TEST(BoardCutTest, EvenCutOfTheBoundingBox) {
    // The box starts at x = 2, y = 1 inside a larger grid.
    VoxelGrid grid(14, 12, 2);
    for (int y = 1; y < 11; ++y) {
        for (int x = 2; x < 14; ++x) {
            grid.Set(x, y, 1, 1);
        }
    }
    const BoardCut cut = CutBoard(grid, 4, 5);
    // The filled box is 12 wide and 10 high. Four columns are then 3 wide each, counted from 2,
    // and five rows are 2 high each, counted from 1.
    EXPECT_EQ(cut.columnEdges, (std::vector<int>{2, 5, 8, 11, 14}));
    EXPECT_EQ(cut.rowEdges, (std::vector<int>{1, 3, 5, 7, 9, 11}));
    // A coordinate before the first edge lies in no cell and gives -1, while 13 is the last column
    // inside the edge at 14.
    EXPECT_EQ(cut.ColumnOf(1), -1);
    EXPECT_EQ(cut.ColumnOf(13), 3);
    EXPECT_EQ(cut.RowOf(0), 0 - 1);
    EXPECT_EQ(cut.RowOf(10), 4);
}

TEST(BoardCutTest, MovesACutRatherThanLeaveACellEmpty) {
    // Two blocks with a hole in the middle: the even cut (3, 6) leaves the middle empty.
    VoxelGrid grid(9, 2, 1);
    for (int x : {0, 1, 2, 6, 7, 8}) {
        grid.Set(x, 0, 0, 1);
        grid.Set(x, 1, 0, 1);
    }
    // Three non-empty columns need one of the blocks to be split. Edges 0, 2, 6, 9 would do, as
    // column 2 then falls into the middle cell; the test leaves open which edge moves.
    const BoardCut cut = CutBoard(grid, 3, 1);
    EXPECT_TRUE(EmptyCells(grid, cut).empty());
    EXPECT_NE(cut.columnEdges, (std::vector<int>{0, 3, 6, 9}));
}

TEST(BoardCutTest, HandPlacedCutsWinAndAreChecked) {
    const VoxelGrid grid = FilledBox(10, 4, 1);
    // Hand-placed cuts are the inner edges only; the ends of the box, 0 and 10, are added to them.
    EXPECT_EQ(CutBoard(grid, 3, 1, {2, 7}).columnEdges, (std::vector<int>{0, 2, 7, 10}));
    // Three columns need exactly two cuts in rising order. A cut at 10, the far end of the box,
    // would leave the second of two columns no width.
    EXPECT_THROW(CutBoard(grid, 3, 1, {7, 2}), std::invalid_argument);
    EXPECT_THROW(CutBoard(grid, 3, 1, {2}), std::invalid_argument);
    EXPECT_THROW(CutBoard(grid, 2, 1, {10}), std::invalid_argument);
}

TEST(BoardCutTest, RejectsObjectsSmallerThanTheBoard) {
    // Three voxels cannot fill four columns, and a grid with no voxels has no bounding box to cut.
    EXPECT_THROW(CutBoard(FilledBox(3, 3, 1), 4, 2), std::invalid_argument);
    EXPECT_THROW(CutBoard(VoxelGrid(5, 5, 1), 2, 2), std::invalid_argument);
}

// A source text for the chunk tests: `rows` are the front layer, repeated `depth` times.
VoxelSource Source(const std::string& board, const std::vector<std::string>& rows, int depth) {
    std::string text =
        "name = t\ngroup = A\nboard = " + board + "\npalette:\na = #ff0000\nb = #00ff00\n";
    // A depth of 3 gives the header "layer 0-2:", a depth of 1 gives "layer 0:".
    text += depth > 1 ? "layer 0-" + std::to_string(depth - 1) + ":\n" : "layer 0:\n";
    for (const auto& row : rows) {
        text += row + "\n";
    }
    return ParseVoxelSource(text, "t.vox.txt");
}

TEST(ChunkModelTest, EveryVoxelLandsInExactlyOnePart) {
    const VoxelSource source = Source("3 x 2",
                                      {"..aaab..",  //
                                       ".aabbba.",  //
                                       "aabbbaab",  //
                                       "abba.bba"},
                                      3);
    const ChunkModel model = BuildChunk(source);
    ASSERT_EQ(model.Columns(), 3);
    ASSERT_EQ(model.Rows(), 2);
    // Adds up the voxels of all parts: a lost voxel would make the sum too small, one given to two
    // parts too large.
    int total = 0;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            const PartModel& part = model.parts[c][r];
            EXPECT_EQ(part.home, (Slot{c, r}));
            EXPECT_GT(part.voxelCount, 0);
            EXPECT_FALSE(part.mesh.Empty());
            total += part.voxelCount;
        }
    }
    EXPECT_EQ(total, source.voxels.FilledCount());
    // Cells tile the grid's box without overlap: each voxel has one column and one row.
    for (int x = 0; x < 8; ++x) {
        EXPECT_GE(model.cut.ColumnOf(x), 0);
    }
    EXPECT_EQ(model.cut.columnEdges.front(), 0);
    EXPECT_EQ(model.cut.columnEdges.back(), 8);
    EXPECT_TRUE(IsPermutation(model.start));
    EXPECT_FALSE(IsSolved(model.start));
}

TEST(ChunkModelTest, BoardFitsTheTargetWidthAndClearsTheGround) {
    const ChunkModel model =
        BuildChunk(Source("2 x 2", {"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"}, 2));
    // Slot positions are cell centres, so half a cell is added at each end to reach the outer
    // edges. The gap between the columns lies inside this span and counts towards the board width.
    const float spread = model.SlotPosition(1, 0).x + model.parts[1][0].cellSize.x / 2 -
                         (model.SlotPosition(0, 0).x - model.parts[0][0].cellSize.x / 2);
    EXPECT_NEAR(spread, BOARD_WIDTH, 1e-4f);
    // Row 0 is the bottom row, so half a cell below its centre is the lowest point of the board.
    const float lowest = model.SlotPosition(0, 0).y - model.parts[0][0].cellSize.y / 2;
    EXPECT_NEAR(lowest, GROUND_CLEARANCE, 1e-4f);
    // Assembled, the parts sit where the whole object is.
    const Bounds whole = BoundsOf(model.fullObject);
    // The mesh is stored relative to the object's position. Adding that position to its left bound
    // must give the left edge of the part in column 0.
    EXPECT_NEAR(model.objectPosition.x + whole.min.x,
                model.parts[0][0].position.x - model.parts[0][0].cellSize.x / 2, 1e-4f);
}

TEST(ChunkModelTest, AnEmptyCellIsAnErrorNamingTheFile) {
    // The top right corner of a 2 x 2 cut cannot get a voxel.
    const VoxelSource source = Source("2 x 2", {"a...", "a...", "a...", "aaaa"}, 1);
    try {
        BuildChunk(source);
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "t.vox.txt");
        EXPECT_NE(error.Message().find("empty"), std::string::npos) << error.what();
    }
}

TEST(ChunkModelTest, SlotOffsetsSpreadSymmetrically) {
    // The offset is the index minus half of (count - 1): slot 0 of 4 gives 0 - 1.5 = -1.5, and a
    // lone slot sits at 0.
    EXPECT_FLOAT_EQ(SlotOffset(0, 3), -1.0f);
    EXPECT_FLOAT_EQ(SlotOffset(1, 3), 0.0f);
    EXPECT_FLOAT_EQ(SlotOffset(0, 4), -1.5f);
    EXPECT_FLOAT_EQ(SlotOffset(3, 4), 1.5f);
    EXPECT_FLOAT_EQ(SlotOffset(0, 1), 0.0f);
}

}  // namespace
}  // namespace content
