/*
 * Turns one voxel source into the meshes and placements of a chunk. BuildChunk measures the filled
 * voxels, picks a world size per voxel according to the role, and builds the whole object and its
 * ground. For level chunks BuildParts then cuts the object into board cells with a mesh each and
 * scrambles the starting arrangement. It reads the voxel size, gap and object position from the
 * model, so those must be set before it runs.
 */
#include "tools/content/ChunkModel.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "tools/content/ContentError.h"
#include "tools/content/VoxelMesher.h"

namespace content {
namespace {

struct VoxelBox {
    engine::Vector3 min{std::numeric_limits<float>::max()};
    engine::Vector3 max{std::numeric_limits<float>::lowest()};  // exclusive ends

    engine::Vector3 Size() const { return max - min; }
};

VoxelBox FilledBox(const VoxelGrid& voxels) {
    VoxelBox box;
    for (int z = 0; z < voxels.Depth(); ++z) {
        for (int y = 0; y < voxels.Height(); ++y) {
            for (int x = 0; x < voxels.Width(); ++x) {
                if (voxels.IsFilled(x, y, z)) {
                    box.min = glm::min(box.min, engine::Vector3(x, y, z));
                    box.max = glm::max(box.max, engine::Vector3(x + 1, y + 1, z + 1));
                }
            }
        }
    }
    return box;
}

std::vector<engine::Color> Colors(const VoxelSource& source) {
    std::vector<engine::Color> colors;
    for (const auto& entry : source.palette) {
        colors.push_back(entry.color);
    }
    return colors;
}

void BuildParts(ChunkModel& model, const VoxelBox& box, const engine::Vector3& origin,
                const std::vector<engine::Color>& colors) {
    const VoxelSource& source = model.source;
    try {
        model.cut =
            CutBoard(source.voxels, source.columns, source.rows, source.columnCuts, source.rowCuts);
    } catch (const std::invalid_argument& error) {
        throw ContentError(source.file, 0, error.what());
    }
    // The cut minimises empty cells but may still leave some. Only the first one is reported, and
    // the build stops because a part without voxels would have no mesh.
    const auto empty = EmptyCells(source.voxels, model.cut);
    if (!empty.empty()) {
        throw ContentError(source.file, 0,
                           "cell (" + std::to_string(empty.front().first) + ", " +
                               std::to_string(empty.front().second) + ") of the " +
                               std::to_string(source.columns) + " x " +
                               std::to_string(source.rows) +
                               " board is empty; move it with cut.columns or cut.rows");
    }
    const float centreZ = (box.min.z + box.max.z) * 0.5f;
    model.parts.assign(source.columns, std::vector<PartModel>(source.rows));
    for (int c = 0; c < source.columns; ++c) {
        for (int r = 0; r < source.rows; ++r) {
            const int x0 = model.cut.columnEdges[c], x1 = model.cut.columnEdges[c + 1];
            const int y0 = model.cut.rowEdges[r], y1 = model.cut.rowEdges[r + 1];
            PartModel& part = model.parts[c][r];
            part.home = {c, r};
            // The pivot is the middle of the cell in x and y but of the whole object in z, so all
            // parts share one depth plane.
            const engine::Vector3 pivot((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, centreZ);
            // Example in x: for a box of 0..9 the origin is 4.5, and a cell of 0..3 has its pivot
            // at 1.5. That is -3 voxels, or -0.3 units at a voxel size of 0.1.
            part.position = model.objectPosition + (pivot - origin) * model.voxelSize;
            part.cellSize = engine::Vector3(x1 - x0, y1 - y0, box.Size().z) * model.voxelSize;
            // Depth is ignored because a cell takes its voxels through all layers.
            const auto inCell = [&](int x, int y, int) {
                return x >= x0 && x < x1 && y >= y0 && y < y1;
            };
            part.mesh = BuildVoxelMesh(source.voxels, colors, model.voxelSize, pivot, inCell);
            for (int z = 0; z < source.voxels.Depth(); ++z) {
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        part.voxelCount += source.voxels.IsFilled(x, y, z) ? 1 : 0;
                    }
                }
            }
        }
    }
    model.start = ScrambleBoard(source.columns, source.rows, source.seed);
}

}  // namespace

// Centres the line on zero: three slots give -1, 0, 1 and four give -1.5, -0.5, 0.5, 1.5.
float SlotOffset(int k, int n) {
    return static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f;
}

// Starts from the assembled position of the part whose home is this slot and spreads it outwards
// by the gaps, whichever part stands there now. A slot outside the board throws std::out_of_range
// through at().
engine::Vector3 ChunkModel::SlotPosition(int column, int row) const {
    const PartModel& home = parts.at(column).at(row);
    return home.position + engine::Vector3(SlotOffset(column, Columns()) * gap.x,
                                           SlotOffset(row, Rows()) * gap.y, 0.0f);
}

ChunkModel BuildChunk(const VoxelSource& source) {
    ChunkModel model;
    model.source = source;
    const VoxelBox box = FilledBox(source.voxels);
    const engine::Vector3 size = box.Size();
    const auto colors = Colors(source);

    float voxelSize = 0.0f;
    switch (source.role) {
        case SourceRole::Level: {
            model.gap = source.isOverrideDistanceBetweenParts
                            ? source.distanceBetweenParts
                            : engine::Vector2(DEFAULT_LEVEL_GAP, DEFAULT_LEVEL_GAP);
            // The gaps are taken off before scaling, and the smaller ratio wins so that both
            // directions fit. With 3 columns, 4 rows and gaps of 0.3, 2.4 by 3.3 units remain; an
            // object of 12 by 15 voxels then gets min(0.2, 0.22) = 0.2.
            const float width = BOARD_WIDTH - (source.columns - 1) * model.gap.x;
            const float height = BOARD_HEIGHT - (source.rows - 1) * model.gap.y;
            voxelSize = std::min(width / size.x, height / size.y);
            break;
        }
        case SourceRole::Start:
        case SourceRole::End:
            // The 0.2 leaves at least 0.1 of ground free in front and behind, as the object is
            // centred in z.
            voxelSize = std::min(SCENERY_WIDTH / size.x, (GROUND_DEPTH - 0.2f) / size.z);
            break;
        case SourceRole::Decoration:
            voxelSize = DECORATION_SIZE / std::max({size.x, size.y, size.z});
            break;
    }
    // A size set in the source replaces the fitted one outright, without a check against the board
    // or ground limits.
    model.voxelSize = source.voxelSize.value_or(voxelSize);

    // The object's origin: centre of its box, at the bottom; decorations spin about their
    // middle instead.
    engine::Vector3 origin((box.min.x + box.max.x) * 0.5f, box.min.y,
                           (box.min.z + box.max.z) * 0.5f);
    if (source.role == SourceRole::Decoration) {
        origin.y = (box.min.y + box.max.y) * 0.5f;
    }
    if (source.role == SourceRole::Level) {
        // Lift the object so the spread board's bottom row clears the ground.
        const float lowest = -SlotOffset(0, source.rows) * model.gap.y;
        // With 4 rows and a gap of 0.3 the bottom row moves down by 1.5 * 0.3 = 0.45 when spread,
        // so the object is lifted by 0.5 to keep the clearance.
        model.objectPosition = {0.0f, lowest + GROUND_CLEARANCE, 0.0f};
    }
    model.fullObject = BuildVoxelMesh(source.voxels, colors, model.voxelSize, origin);
    if (source.role != SourceRole::Decoration) {
        model.ground = BoxMesh({-GROUND_WIDTH / 2, -GROUND_THICKNESS, -GROUND_DEPTH / 2},
                               {GROUND_WIDTH / 2, 0.0f, GROUND_DEPTH / 2}, source.groundColor);
    }
    if (source.role == SourceRole::Level) {
        BuildParts(model, box, origin, colors);
    }
    return model;
}

}  // namespace content
