#include "engine/settings/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace {
constexpr const char* APP_FOLDER = "piecewise";

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // Services and some containers run without HOME; the password entry still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}
}  // namespace

std::filesystem::path DefaultDataDir() {
    // The XDG rules say a relative value is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        std::filesystem::path dir(xdg);
        if (dir.is_absolute()) {
            return dir / APP_FOLDER;
        }
    }
    std::filesystem::path home = HomeDir();
    if (home.empty()) {
        return APP_FOLDER;
    }
    return home / ".local" / "share" / APP_FOLDER;
}

}  // namespace engine
