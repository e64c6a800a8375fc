#pragma once

#include <utility>
#include <vector>

#include "tools/content/VoxelGrid.h"

namespace content {

// How the front view of an object is cut into board cells. Column c holds grid x in
// [columnEdges[c], columnEdges[c + 1]); row r (0 at the bottom) holds grid y in
// [rowEdges[r], rowEdges[r + 1]). Each cell takes its voxels through the whole depth.
struct BoardCut {
    std::vector<int> columnEdges;
    std::vector<int> rowEdges;

    int Columns() const { return static_cast<int>(columnEdges.size()) - 1; }
    int Rows() const { return static_cast<int>(rowEdges.size()) - 1; }
    // -1 outside the cut.
    int ColumnOf(int x) const;
    int RowOf(int y) const;
};

// Cuts the bounding box of the filled voxels into `columns` by `rows` cells, as evenly as
// possible while keeping every cell non-empty where some nearby cut allows it. Hand-placed
// cuts (the grid x or y where a new column or row starts) replace the search on that axis.
// Throws std::invalid_argument when the grid is empty, the box is narrower than the board
// or hand-placed cuts do not fit.
BoardCut CutBoard(const VoxelGrid& voxels, int columns, int rows,
                  const std::vector<int>& columnCuts = {}, const std::vector<int>& rowCuts = {});

// Cells (column, row) with no voxel in them.
std::vector<std::pair<int, int>> EmptyCells(const VoxelGrid& voxels, const BoardCut& cut);

}  // namespace content
