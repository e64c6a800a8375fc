#pragma once

#include <string>

namespace game {

// What the kit knows about the device, filled once per run by RuntimeInfoManager.
struct RuntimeInfo {
    std::string version;  // the application's version text
    std::string idfa;     // advertising identifier (none on the desktop)
    std::string idfv;     // vendor identifier, generated once and kept in the stored record
    std::string deviceOs;
    std::string deviceModel;
    std::string language;  // language code
};

}  // namespace game
