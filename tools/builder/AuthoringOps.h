#pragma once

#include "game/board/Chunk.h"

namespace content::builder {

// The chunk's authoring commands as the build uses them.

// Fills the authoring grid (randomParts, columns, rows) from the starting arrangement.
void FillAuthoringGrid(game::Chunk& chunk);
// Points every part at its own mesh renderer.
void FillPartRenderers(game::Chunk& chunk);
// Rebuilds the starting arrangement from the authoring grid.
void RecalculateStart(game::Chunk& chunk);
// Resizes the authoring grid to columns x rows, keeping the entries that fit.
void ResizeGrid(game::Chunk& chunk, int columns, int rows);

}  // namespace content::builder
