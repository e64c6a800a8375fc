/*
 * Converts between a chunk's two layouts of parts, the starting arrangement in randomPartColumns
 * and the authoring grid in randomParts, and resizes the grid. The functions change the chunk in
 * memory and leave saving to the caller.
 */
#include "tools/builder/AuthoringOps.h"

#include "game/board/ObjectPart.h"

namespace content::builder {

void FillAuthoringGrid(game::Chunk& chunk) {
    // randomParts, columns and rows are filled as the chunk's Resize does for an empty grid.
    chunk.randomParts.clear();
    for (const game::ObjectPartColumn& column : chunk.randomPartColumns) {
        chunk.randomParts.push_back(column.parts);
        chunk.rows = column.Count();
    }
    chunk.columns = static_cast<int>(chunk.randomPartColumns.size());
}

void FillPartRenderers(game::Chunk& chunk) {
    for (auto& part : chunk.Owner().GetComponentsInChildren<game::ObjectPart>(true)) {
        part->FindMeshRendererDebug();
    }
}

// The new columns replace the old ones only after every at() has succeeded, so a grid smaller than
// columns x rows throws and leaves the arrangement as it was.
void RecalculateStart(game::Chunk& chunk) {
    game::PartColumns columns;
    for (int c = 0; c < chunk.columns; ++c) {
        game::ObjectPartColumn& column = columns.emplace_back();
        for (int r = 0; r < chunk.rows; ++r) {
            column.Add(chunk.randomParts.at(c).at(r));
        }
    }
    chunk.randomPartColumns = std::move(columns);
}

void ResizeGrid(game::Chunk& chunk, int columns, int rows) {
    // This must precede setting the new size, because filling the grid overwrites columns and
    // rows.
    if (chunk.randomParts.empty() || chunk.randomParts.front().empty()) {
        FillAuthoringGrid(chunk);
    }
    chunk.columns = columns;
    chunk.rows = rows;
    const auto old = chunk.randomParts;
    chunk.randomParts.assign(columns, std::vector<engine::Handle<game::ObjectPart>>(rows));
    for (int c = 0; c < columns && c < static_cast<int>(old.size()); ++c) {
        for (int r = 0; r < rows && r < static_cast<int>(old[c].size()); ++r) {
            chunk.randomParts[c][r] = old[c][r];
        }
    }
}

}  // namespace content::builder
