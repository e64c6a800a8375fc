/*
 * Converts the chunk enums to and from their text names. Each enum has one table that serves both
 * directions through the two lookup templates, so a name that is written can be parsed back.
 */
#include "tools/content/ChunkKinds.h"

#include <array>
#include <utility>

namespace content {
namespace {

// A linear search with an exact, case-sensitive match. Unknown text gives nullopt rather than a
// default, which leaves the caller to decide whether it is an error.
template <typename T, std::size_t N>
std::optional<T> Find(const std::array<std::pair<std::string_view, T>, N>& table,
                      std::string_view text) {
    for (const auto& [name, value] : table) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

// Falls back to "?" for a value without a row, such as an integer cast to the enum out of range.
// The views point at string literals, so callers may keep them.
template <typename T, std::size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, T>, N>& table, T value) {
    for (const auto& [name, entry] : table) {
        if (entry == value) {
            return name;
        }
    }
    return "?";
}

// The array size must equal the number of rows. A spare element would be value-initialised to an
// empty name and the zero enum value, so Find would accept empty text.
constexpr std::array<std::pair<std::string_view, ChunkType>, 2> TYPES{{
    {"game", ChunkType::Game},
    {"bonus", ChunkType::Bonus},
}};
// Group names are upper case here, so "a" does not parse; the folder check in Catalogue.cpp lowers
// the letter itself.
constexpr std::array<std::pair<std::string_view, ChunkGroup>, 5> GROUPS{{
    {"A", ChunkGroup::A},
    {"B", ChunkGroup::B},
    {"C", ChunkGroup::C},
    {"D", ChunkGroup::D},
    {"E", ChunkGroup::E},
}};
// "none" is a real entry: parsing it gives ChunkComplexityType::None, which differs from the
// nullopt of unknown text.
constexpr std::array<std::pair<std::string_view, ChunkComplexityType>, 4> COMPLEXITIES{{
    {"none", ChunkComplexityType::None},
    {"easy", ChunkComplexityType::Easy},
    {"medium", ChunkComplexityType::Medium},
    {"hard", ChunkComplexityType::Hard},
}};
constexpr std::array<std::pair<std::string_view, SourceRole>, 4> ROLES{{
    {"level", SourceRole::Level},
    {"start", SourceRole::Start},
    {"end", SourceRole::End},
    {"decoration", SourceRole::Decoration},
}};

}  // namespace

std::string_view ToString(ChunkType type) {
    return NameOf(TYPES, type);
}
std::string_view ToString(ChunkGroup group) {
    return NameOf(GROUPS, group);
}
std::string_view ToString(ChunkComplexityType complexity) {
    return NameOf(COMPLEXITIES, complexity);
}
std::string_view ToString(SourceRole role) {
    return NameOf(ROLES, role);
}

std::optional<ChunkType> ParseChunkType(std::string_view text) {
    return Find(TYPES, text);
}
std::optional<ChunkGroup> ParseChunkGroup(std::string_view text) {
    return Find(GROUPS, text);
}
std::optional<ChunkComplexityType> ParseComplexity(std::string_view text) {
    return Find(COMPLEXITIES, text);
}
std::optional<SourceRole> ParseRole(std::string_view text) {
    return Find(ROLES, text);
}

}  // namespace content
