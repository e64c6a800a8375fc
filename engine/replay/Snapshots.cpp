/*
 * Captures the stored settings and the kit's small data files as plain values, writes settings
 * back, and reports how two settings snapshots differ. The store is only reached through typed
 * getters, so TakeSettings works out each value's type by probing, and PutSettings uses that type
 * to pick the setter. Data files are read with error codes, so an unreadable entry is left out of
 * the result.
 */
#include "engine/replay/Snapshots.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/net/DataFiles.h"

namespace engine::replay {

namespace {

// The kit's files are small; anything larger is not one of them.
constexpr std::uintmax_t MAX_DATA_FILE_BYTES = 1u << 20;

// Only for the lines a person reads. Strings are cut to 60 bytes, and floats go through a stream
// so that 0.5 reads "0.5" and not "0.500000".
std::string Describe(const StoredValue& value) {
    switch (value.type) {
        case StoredValue::Type::Int:
            return std::to_string(value.intValue);
        case StoredValue::Type::Float: {
            std::ostringstream text;
            text << value.floatValue;
            return text.str();
        }
        case StoredValue::Type::String:
            return "\"" + value.stringValue.substr(0, 60) + "\"";
    }
    return "";
}

bool IsKitFile(const std::string& name) {
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    return name == "tavkit.json" || name.rfind("tavkit_", 0) == 0;
}

}  // namespace

SettingsSnapshot TakeSettings(const StoredSettings& settings) {
    SettingsSnapshot snapshot;
    // A getter of the wrong type gives back its default. A stored int 7 reads 7 both times, while
    // a string read as int gives 0 and then 1, so the next type is tried.
    for (const auto& key : settings.Keys()) {
        StoredEntry entry;
        entry.key = key;
        // A value read back the same with two different defaults is of that type.
        if (settings.GetInt(key, 0) == settings.GetInt(key, 1)) {
            entry.value.type = StoredValue::Type::Int;
            entry.value.intValue = settings.GetInt(key, 0);
        } else if (settings.GetString(key, "") == settings.GetString(key, "-")) {
            entry.value.type = StoredValue::Type::String;
            entry.value.stringValue = settings.GetString(key, "");
        } else {
            // Neither int nor string held, so float is what remains; it is not probed itself.
            entry.value.type = StoredValue::Type::Float;
            entry.value.floatValue = settings.GetFloat(key, 0.0f);
        }
        snapshot.push_back(std::move(entry));
    }
    return snapshot;
}

void PutSettings(StoredSettings& settings, const SettingsSnapshot& snapshot) {
    for (const auto& entry : snapshot) {
        switch (entry.value.type) {
            case StoredValue::Type::Int:
                settings.SetInt(entry.key, entry.value.intValue);
                break;
            case StoredValue::Type::Float:
                settings.SetFloat(entry.key, entry.value.floatValue);
                break;
            case StoredValue::Type::String:
                settings.SetString(entry.key, entry.value.stringValue);
                break;
        }
    }
}

std::vector<std::string> CompareSettings(const SettingsSnapshot& recorded,
                                         const SettingsSnapshot& now) {
    // The maps point into the two arguments and live only for this call. They also put the lines
    // in key order, whatever order the snapshots have.
    std::map<std::string, const StoredValue*> before;
    std::map<std::string, const StoredValue*> after;
    for (const auto& entry : recorded) {
        before[entry.key] = &entry.value;
    }
    for (const auto& entry : now) {
        after[entry.key] = &entry.value;
    }
    std::vector<std::string> lines;
    for (const auto& [key, value] : before) {
        auto it = after.find(key);
        if (it == after.end()) {
            lines.push_back(key + ": " + Describe(*value) + " in the record, missing here");
        } else if (!(*it->second == *value)) {
            lines.push_back(key + ": " + Describe(*value) + " in the record, " +
                            Describe(*it->second) + " here");
        }
    }
    // The first pass covers changed and missing keys; this one adds those only the current
    // settings have.
    for (const auto& [key, value] : after) {
        if (before.find(key) == before.end()) {
            lines.push_back(key + ": missing in the record, " + Describe(*value) + " here");
        }
    }
    return lines;
}

std::vector<DataFile> TakeDataFiles(const std::filesystem::path& folder) {
    std::vector<DataFile> files;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty list. An error from the checks in
    // the body does not end the walk, because increment sets ec anew before the condition reads
    // it.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // On an error file_size returns the largest possible value, so that file is skipped by the
        // size limit too. A file of exactly 1048576 bytes still passes.
        if (!IsKitFile(name) || !it->is_regular_file(ec) ||
            it->file_size(ec) > MAX_DATA_FILE_BYTES) {
            continue;
        }
        if (auto bytes = ReadTextFile(it->path())) {
            files.push_back({name, std::move(*bytes)});
        }
    }
    // Directory order is unspecified; sorting by name makes equal folders give equal lists.
    std::sort(files.begin(), files.end(),
              [](const DataFile& a, const DataFile& b) { return a.name < b.name; });
    return files;
}

}  // namespace engine::replay
