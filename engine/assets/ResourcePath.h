#pragma once

#include <string>
#include <string_view>

namespace engine {

// A resource path names content relative to the content root, with '/' between folders
// and without the file extension ("SplashScreen/SplashScreen"). Paths can come from
// outside (remote configuration names chunk paths), so anything that could leave the
// root is refused: absolute paths, backslashes, empty, "." and ".." segments.
// Returns an empty string when the path is acceptable, else what is wrong with it.
std::string CheckResourcePath(std::string_view path);

inline bool IsValidResourcePath(std::string_view path) {
    return CheckResourcePath(path).empty();
}

}  // namespace engine
