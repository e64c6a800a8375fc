#pragma once

#include <filesystem>

namespace engine {

// File name of the stored settings inside the data folder.
inline constexpr const char* SETTINGS_FILE_NAME = "settings.db";

// The player's data folder: $XDG_DATA_HOME/piecewise when XDG_DATA_HOME is set and absolute,
// otherwise ~/.local/share/piecewise. Nothing is created here; StoredSettings::Open makes the
// folders it needs. With no home folder at all it is "piecewise" in the working folder.
std::filesystem::path DefaultDataDir();

}  // namespace engine
