#pragma once

#include <string>
#include <vector>

namespace game {

class BaseChunk;
class Level;

// Gaps between parts, in world units: beyond this the board leaves any screen.
constexpr float MAX_DISTANCE_BETWEEN_PARTS = 5.0f;

// What in a chunk's content would leave its board unplayable: no parts, a board that is not a
// rectangle, an empty slot, a starting arrangement that is not made of the same parts (it
// could never be solved), gaps out of range. Each problem names the field
// ("allParts[0][1] is not set"); none for a chunk that is no puzzle (scenery, bonus).
std::vector<std::string> ChunkBoardProblems(const BaseChunk& chunk);

// The same for the level asset's own board values (gaps, the speed parts move at).
std::vector<std::string> LevelBoardProblems(const Level& level);

}  // namespace game
