#pragma once

#include <string>
#include <vector>

#include "tools/content/VoxelSource.h"

namespace content {

// Problems across all sources that one file alone cannot show: a group without its start
// or end scenery, a level's background that no start or end scenery frames, a decoration name that
// no decoration source has, a file in the wrong folder (a/ to e/ hold ordinary chunks of that
// group, bonus/ the bonus chunks, scenery/ the start and end chunks, decorations/ the decorations).
// Empty when all is well.
std::vector<std::string> CatalogueProblems(const std::vector<VoxelSource>& sources);

// A level source without a ground colour of its own takes the ground of the start scenery
// that frames its background, so that the board stands on the same ground as the scenery
// around it. Sources with their own 'ground' are left alone.
void TakeGroundsFromScenery(std::vector<VoxelSource>& sources);

}  // namespace content
