#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "tools/content/BoardCut.h"
#include "tools/content/MeshData.h"
#include "tools/content/Scramble.h"
#include "tools/content/VoxelSource.h"

namespace content {

// Gap between parts that the level asset uses when a chunk does not set its own.
inline constexpr float DEFAULT_LEVEL_GAP = 0.3f;
// A board, gaps included, is sized to fit this width (and height) in world units.
inline constexpr float BOARD_WIDTH = 3.0f;
inline constexpr float BOARD_HEIGHT = 4.2f;
// Scenery chunks fill their ground up to this width; decorations are this big.
inline constexpr float SCENERY_WIDTH = 3.4f;
inline constexpr float DECORATION_SIZE = 1.0f;
// Every chunk has the same ground plate, top face at y = 0, centred on the chunk's origin,
// so chunks placed edge to edge along z line up.
inline constexpr float GROUND_WIDTH = 3.6f;
inline constexpr float GROUND_THICKNESS = 0.2f;
inline constexpr float GROUND_DEPTH = 3.0f;
// Space between the ground and the lowest parts when the board is spread apart.
inline constexpr float GROUND_CLEARANCE = 0.05f;

// Offset of slot k in a line of n, in gaps: the board spreads parts symmetrically.
float SlotOffset(int k, int n);

struct PartModel {
    Slot home;
    engine::Vector3 position{0, 0, 0};  // assembled position of the part's pivot, chunk space
    engine::Vector3 cellSize{0, 0, 0};  // the part's cell of the cut, world units
    int voxelCount = 0;
    MeshData mesh;  // relative to `position`
};

// Everything a chunk asset needs, built from one source. Chunk space: x to the right,
// y up, the front of the object faces -z; the ground's top is at y = 0.
struct ChunkModel {
    VoxelSource source;
    float voxelSize = 0.0f;
    engine::Vector2 gap{0, 0};  // the gaps the board will use
    BoardCut cut;               // level chunks only

    engine::Vector3 objectPosition{0, 0, 0};  // where the whole object stands
    MeshData fullObject;                      // relative to `objectPosition`
    MeshData ground;                          // chunk space; empty for decorations

    std::vector<std::vector<PartModel>> parts;  // home arrangement [column][row], row 0 bottom
    Arrangement start;                          // starting arrangement, same shape

    int Columns() const { return static_cast<int>(parts.size()); }
    int Rows() const { return parts.empty() ? 0 : static_cast<int>(parts.front().size()); }
    const PartModel& PartAt(Slot home) const { return parts.at(home.column).at(home.row); }
    // Where the board puts a part that stands in slot (column, row).
    engine::Vector3 SlotPosition(int column, int row) const;
};

// Builds meshes, cut and scramble. Throws ContentError (naming the source file) when the
// object cannot be cut into the board, e.g. a cell would be empty.
ChunkModel BuildChunk(const VoxelSource& source);

}  // namespace content
