#pragma once

#include <vector>

#include "tools/content/ChunkModel.h"
#include "tools/content/preview/Image.h"

namespace content::preview {

struct SheetOptions {
    int tilesPerRow = 3;
    int panelSize = 220;
};

// One tile per chunk: the whole object, the board spread apart in its home arrangement
// (shows the cut) and the scrambled starting board, under a label.
Image ContactSheet(const std::vector<ChunkModel>& models, const SheetOptions& options);

}  // namespace content::preview
