#pragma once

#include <string_view>

namespace game {

// The game's logging facade. Silent in the shipped (release) build.
class CustomDebug {
  public:
#ifdef PW_RELEASE_BUILD
    static constexpr bool IsReleaseBuild = true;
#else
    static constexpr bool IsReleaseBuild = false;
#endif

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

}  // namespace game
