#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/board/BaseChunk.h"

namespace content::builder {

// The problems of one chunk asset (its root component), each prefixed with file. Materials
// are shared between chunks: a material problem already in reportedMaterials is not
// repeated (none: report once per chunk).
void CheckChunk(const game::BaseChunk& chunk, const std::string& file,
                std::vector<std::string>& problems,
                std::set<std::string>* reportedMaterials = nullptr);

}  // namespace content::builder
