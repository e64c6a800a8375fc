/*
 * Finds where to slice the front view of a voxel object into board columns and rows. CutBoard
 * measures the filled box, gets a list of edge sets for each axis, either searched or hand-placed,
 * and tries every pairing of the two. A pairing is judged first by how few cells it leaves empty
 * and then by how evenly it divides the box. Cells are counted through a summed table, so one cell
 * costs the same whatever its size. EmptyCells repeats that count on a finished cut, and the row
 * and column lookups search its edges.
 */
#include "tools/content/BoardCut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace content {
namespace {

// Counts of filled voxels seen from the front, summed so that any rectangle is O(1).
class FrontSums {
  public:
    // Depth is flattened first: a front cell counts as 1 as soon as one voxel behind it is filled.
    // At(x, y) then holds the number of filled front cells left of x and below y. The extra row
    // and column at index 0 stay zero, so the sums need no special case at the border.
    explicit FrontSums(const VoxelGrid& voxels)
        : width(voxels.Width()), sums((voxels.Width() + 1) * (voxels.Height() + 1), 0) {
        for (int y = 0; y < voxels.Height(); ++y) {
            for (int x = 0; x < voxels.Width(); ++x) {
                int filled = 0;
                for (int z = 0; z < voxels.Depth() && !filled; ++z) {
                    filled = voxels.IsFilled(x, y, z) ? 1 : 0;
                }
                // The left and lower sums both contain the block At(x, y), so it is subtracted
                // once. Both loops must run upwards because those neighbours have to be final
                // already.
                At(x + 1, y + 1) = filled + At(x, y + 1) + At(x + 1, y) - At(x, y);
            }
        }
    }

    // Filled front cells in x in [x0, x1), y in [y0, y1).
    int Count(int x0, int x1, int y0, int y1) const {
        // The corner block is subtracted twice and so added back. Arguments are not range-checked:
        // they must lie within 0..width and 0..height of the grid.
        return At(x1, y1) - At(x0, y1) - At(x1, y0) + At(x0, y0);
    }

  private:
    int& At(int x, int y) { return sums[y * (width + 1) + x]; }
    int At(int x, int y) const { return sums[y * (width + 1) + x]; }

    int width;
    std::vector<int> sums;
};

// Starts inside out, so the first filled voxel sets all four sides. maxX stays -1 when nothing is
// filled, which is how CutBoard recognises an empty grid.
struct Box {
    int minX = std::numeric_limits<int>::max();
    int minY = std::numeric_limits<int>::max();
    int maxX = -1;  // exclusive ends
    int maxY = -1;
};

Box FilledBox(const VoxelGrid& voxels) {
    Box box;
    for (int z = 0; z < voxels.Depth(); ++z) {
        for (int y = 0; y < voxels.Height(); ++y) {
            for (int x = 0; x < voxels.Width(); ++x) {
                if (voxels.IsFilled(x, y, z)) {
                    box.minX = std::min(box.minX, x);
                    box.minY = std::min(box.minY, y);
                    box.maxX = std::max(box.maxX, x + 1);
                    box.maxY = std::max(box.maxY, y + 1);
                }
            }
        }
    }
    return box;
}

// Candidate edge lists for one axis: the even split, and splits whose inner edges move a
// little off it. Each keeps every cell at least one voxel wide.
struct AxisCandidate {
    std::vector<int> edges;
    double unevenness = 0.0;
};

// Moves each inner edge up to `reach` voxels either way from its rounded even position; the outer
// edges stay fixed. For 0..10 in 3 cells the ideal width is 3.33, reach is 1, and the inner edges
// vary around 3 and 7, giving 9 combinations. The count is (2 * reach + 1) to the power of cells -
// 1, so it grows quickly with the board.
std::vector<AxisCandidate> AxisCandidates(int begin, int end, int cells) {
    const int length = end - begin;
    const double ideal = static_cast<double>(length) / cells;
    const int reach = std::clamp(static_cast<int>(ideal / 2.0), 1, 2);
    std::vector<AxisCandidate> candidates;
    std::vector<int> edges(cells + 1);
    edges.front() = begin;
    edges.back() = end;
    // Enumerate offsets of the inner edges with an odometer.
    std::vector<int> offset(std::max(cells - 1, 0), -reach);
    while (true) {
        bool valid = true;
        double unevenness = 0.0;
        for (int i = 1; i < cells; ++i) {
            const double exact = begin + ideal * i;
            edges[i] = static_cast<int>(std::lround(exact)) + offset[i - 1];
            // Measured from the exact position, not the rounded one: edges 3 and 7 against 3.33
            // and 6.67 give about 0.22.
            unevenness += (edges[i] - exact) * (edges[i] - exact);
        }
        for (int i = 0; i < cells && valid; ++i) {
            valid = edges[i + 1] > edges[i];
        }
        if (valid) {
            candidates.push_back({edges, unevenness});
        }
        // The first offset turns fastest: with reach 1 and two inner edges the order is (-1, -1),
        // (0, -1), (1, -1), (-1, 0) and so on. When every digit has wrapped, k reaches the end and
        // the search stops. A single cell has no offsets, so the loop body runs once and yields
        // just the two outer edges.
        std::size_t k = 0;
        while (k < offset.size() && offset[k] == reach) {
            offset[k] = -reach;
            ++k;
        }
        if (k == offset.size()) {
            break;
        }
        ++offset[k];
    }
    return candidates;
}

// Turns hand-placed cuts into a full edge list: cuts 3 and 7 over 0..10 become 0, 3, 7, 10.
// Comparing each cut with the last edge accepted, which is `begin` at first, rejects duplicates,
// wrong order and a cut on the border, so each cell is at least one voxel wide.
std::vector<int> HandEdges(const std::vector<int>& cuts, int begin, int end, int cells,
                           const char* axis) {
    if (static_cast<int>(cuts.size()) != cells - 1) {
        throw std::invalid_argument(std::string("hand-placed ") + axis + " cuts: expected " +
                                    std::to_string(cells - 1) + ", got " +
                                    std::to_string(cuts.size()));
    }
    std::vector<int> edges{begin};
    for (int cut : cuts) {
        if (cut <= edges.back() || cut >= end) {
            throw std::invalid_argument(std::string("hand-placed ") + axis + " cut " +
                                        std::to_string(cut) + " must grow and lie inside " +
                                        std::to_string(begin) + ".." + std::to_string(end));
        }
        edges.push_back(cut);
    }
    edges.push_back(end);
    return edges;
}

int IndexOf(const std::vector<int>& edges, int value) {
    if (edges.size() < 2 || value < edges.front() || value >= edges.back()) {
        return -1;
    }
    // upper_bound finds the first edge greater than the value, so a value on an edge belongs to
    // the cell that starts there. With edges 0, 3, 7, 10 the value 3 finds the 7 at index 2 and
    // gives cell 1.
    const auto it = std::upper_bound(edges.begin(), edges.end(), value);
    return static_cast<int>(it - edges.begin()) - 1;
}

}  // namespace

int BoardCut::ColumnOf(int x) const {
    return IndexOf(columnEdges, x);
}
int BoardCut::RowOf(int y) const {
    return IndexOf(rowEdges, y);
}

BoardCut CutBoard(const VoxelGrid& voxels, int columns, int rows,
                  const std::vector<int>& columnCuts, const std::vector<int>& rowCuts) {
    if (columns < 1 || rows < 1) {
        throw std::invalid_argument("a board needs at least one column and one row");
    }
    const Box box = FilledBox(voxels);
    if (box.maxX < 0) {
        throw std::invalid_argument("the object has no voxels");
    }
    // At least one voxel per cell on each axis is what lets the even split itself pass the width
    // test in AxisCandidates, so the search has something to choose from.
    if (box.maxX - box.minX < columns || box.maxY - box.minY < rows) {
        throw std::invalid_argument("the object (" + std::to_string(box.maxX - box.minX) + " x " +
                                    std::to_string(box.maxY - box.minY) +
                                    " voxels) is too small for a " + std::to_string(columns) +
                                    " x " + std::to_string(rows) + " board");
    }
    std::vector<AxisCandidate> xs, ys;
    if (columnCuts.empty()) {
        xs = AxisCandidates(box.minX, box.maxX, columns);
    } else {
        xs.push_back({HandEdges(columnCuts, box.minX, box.maxX, columns, "column"), 0.0});
    }
    if (rowCuts.empty()) {
        ys = AxisCandidates(box.minY, box.maxY, rows);
    } else {
        ys.push_back({HandEdges(rowCuts, box.minY, box.maxY, rows, "row"), 0.0});
    }

    const FrontSums sums(voxels);
    BoardCut best;
    int bestEmpty = std::numeric_limits<int>::max();
    double bestUnevenness = std::numeric_limits<double>::max();
    for (const auto& cx : xs) {
        for (const auto& cy : ys) {
            const double unevenness = cx.unevenness + cy.unevenness;
            int empty = 0;
            // Stops once a pairing has more empty cells than the best so far. An equal count must
            // go on, since evenness may still decide.
            for (int c = 0; c < columns && empty <= bestEmpty; ++c) {
                for (int r = 0; r < rows; ++r) {
                    if (sums.Count(cx.edges[c], cx.edges[c + 1], cy.edges[r], cy.edges[r + 1]) ==
                        0) {
                        ++empty;
                    }
                }
            }
            // Strict comparisons keep the earliest pairing on a full tie, so the same input gives
            // the same cut. Empty cells can remain in the result; callers find them with
            // EmptyCells.
            if (empty < bestEmpty || (empty == bestEmpty && unevenness < bestUnevenness)) {
                bestEmpty = empty;
                bestUnevenness = unevenness;
                best.columnEdges = cx.edges;
                best.rowEdges = cy.edges;
            }
        }
    }
    return best;
}

std::vector<std::pair<int, int>> EmptyCells(const VoxelGrid& voxels, const BoardCut& cut) {
    const FrontSums sums(voxels);
    std::vector<std::pair<int, int>> empty;
    for (int c = 0; c < cut.Columns(); ++c) {
        for (int r = 0; r < cut.Rows(); ++r) {
            if (sums.Count(cut.columnEdges[c], cut.columnEdges[c + 1], cut.rowEdges[r],
                           cut.rowEdges[r + 1]) == 0) {
                empty.emplace_back(c, r);
            }
        }
    }
    return empty;
}

}  // namespace content
