#pragma once

#include <cstdint>

namespace game {

// Classification of level content; content assets store the values as integers.
enum class ChunkType : std::int32_t { Game = 0, Bonus = 1 };
enum class ChunkGroup : std::int32_t { A = 0, B = 1, C = 2, D = 3, E = 4 };
enum class ChunkComplexityType : std::int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

}  // namespace game
