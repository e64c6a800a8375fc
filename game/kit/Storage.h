#pragma once

#include <cstddef>
#include <cstdint>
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
// A file that cannot be read or parsed, or is larger than MAX_FILE_BYTES, is logged and the
// run goes on with a fresh record; a device identifier longer than MAX_IDFV_CHARS is dropped
// (a new one is made). save() writes only when the record changed, through a temporary file
// that is renamed, so a kill never leaves half a record; temporary files a killed run left
// are removed on first use. Without a data folder (nothing set the persistent data path) the
// record lives in memory.
class Storage {
  public:
    static constexpr const char* FILE_NAME = "tavkit.json";
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64 * 1024;
    static constexpr size_t MAX_IDFV_CHARS = 128;

    static StorageData& Data();
    static void save();
    static std::filesystem::path File();

    // Forgets the record in memory; the next use reads the file again (a new run, tests).
    static void Reset();
};

}  // namespace game
