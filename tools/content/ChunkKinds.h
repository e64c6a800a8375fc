#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace content {

// Same values as the game's chunk classification; content assets store them as integers.
enum class ChunkType : std::int32_t { Game = 0, Bonus = 1 };
enum class ChunkGroup : std::int32_t { A = 0, B = 1, C = 2, D = 3, E = 4 };
enum class ChunkComplexityType : std::int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

// What a source becomes: a puzzle chunk, the scenery chunk placed before or after the
// puzzle of a group, or a decoration that drifts behind the level.
enum class SourceRole { Level, Start, End, Decoration };

std::string_view ToString(ChunkType type);
std::string_view ToString(ChunkGroup group);
std::string_view ToString(ChunkComplexityType complexity);
std::string_view ToString(SourceRole role);

std::optional<ChunkType> ParseChunkType(std::string_view text);
std::optional<ChunkGroup> ParseChunkGroup(std::string_view text);
std::optional<ChunkComplexityType> ParseComplexity(std::string_view text);
std::optional<SourceRole> ParseRole(std::string_view text);

}  // namespace content
