#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/JsonFields.h"
#include "engine/core/Object.h"

namespace engine {

// The file a loader is asked to read.
struct AssetFile {
    std::string resourcePath;    // "Meshes/house_0"
    std::filesystem::path path;  // the content root joined with the file name

    // Logs "<file>: <pointer>: <message>" as an error; the pointer may be empty.
    void Error(std::string_view pointer, std::string_view message) const;
    void Warning(std::string_view pointer, std::string_view message) const;
};

// The whole file; nullopt with a logged error naming the file when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const AssetFile& file);
std::optional<std::string> ReadFileText(const AssetFile& file);
// The file parsed as JSON; nullopt with a logged error (with the line of a syntax error).
// Arrays and objects may nest MAX_JSON_DEPTH deep.
constexpr size_t MAX_JSON_DEPTH = 256;
std::optional<Json> ReadJsonFile(const AssetFile& file);
// The same reader for text already in memory, with the same limits; on failure nullopt and
// the reason in `error` (nothing is logged).
std::optional<Json> ParseJsonText(std::string_view text, std::string& error);

// JSON that keeps its keys in the order they were added, for files people read.
using OrderedJson = nlohmann::ordered_json;
OrderedJson ToOrderedJson(const Json& json);

// Writes the JSON through a temporary file renamed into place, so that a failed write never
// leaves a truncated asset. Floats are written in their shortest form that reads back as
// the same float. False with a logged error.
bool WriteJsonFile(const std::filesystem::path& path, OrderedJson json);

// TypeDisplayName, for messages, is in engine/core/Object.h.

}  // namespace engine
