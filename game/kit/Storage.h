#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace game {

// The kit's stored record. Only the four plain fields are written; the two maps live for the
// run only.
struct StorageData {
    std::string idfv;
    bool consetWasGranted = false;
    bool rateAppPopupWasShowed = false;
    std::map<std::string, int> adsGroupPeriodEnds;
    std::map<std::string, int> adsGroupPeriodImpressions;
    bool isPremium = false;
};

// The single holder of the stored record, "tavkit.json" in the data folder, read on first use.
// A file that cannot be read or parsed is logged and the run goes on with a fresh record.
// save() writes a temporary file and renames it, so a kill never leaves half a record.
// Without a data folder (nothing set the persistent data path) the record lives in memory.
class Storage {
  public:
    static constexpr const char* FILE_NAME = "tavkit.json";

    static StorageData& Data();
    static void save();
    static std::filesystem::path File();

    // Forgets the record in memory; the next use reads the file again (a new run, tests).
    static void Reset();
};

}  // namespace game
