#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/replay/SessionRecord.h"
#include "engine/settings/StoredSettings.h"

namespace engine::replay {

// Every stored setting with its type, by key.
SettingsSnapshot TakeSettings(const StoredSettings& settings);
// Writes every entry into the store (which the caller has emptied).
void PutSettings(StoredSettings& settings, const SettingsSnapshot& snapshot);
// Lines naming the keys whose values differ ("coins: 40 in the record, 35 here"); none when
// they are the same.
std::vector<std::string> CompareSettings(const SettingsSnapshot& recorded,
                                         const SettingsSnapshot& now);

// The small files of the data folder that the game reads at start (the kit's record and its
// cached configuration; not the stores or reports).
std::vector<DataFile> TakeDataFiles(const std::filesystem::path& folder);

}  // namespace engine::replay
