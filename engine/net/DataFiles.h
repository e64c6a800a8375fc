#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The player's data folder for files beside the stored settings (the kit's record, its
// cached configuration, crash reports). The app sets it at start; empty until then.
std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(std::filesystem::path folder);

// The whole file, or none when it is missing or unreadable (error says why).
std::optional<std::string> ReadTextFile(const std::filesystem::path& file,
                                        std::string* error = nullptr);

// Writes a temporary file beside `file`, flushes it to disk and renames it over `file`, so a
// kill at any moment leaves either the old or the new text. Creates missing folders.
bool WriteTextFileAtomically(const std::filesystem::path& file, std::string_view text,
                             std::string* error = nullptr);

}  // namespace engine
