/*
 * Forwards messages to the engine log at the matching level, or drops them when the compile-time
 * constant IsReleaseBuild is true.
 */
#include "game/common/CustomDebug.h"

#include "engine/core/Log.h"

namespace game {

void CustomDebug::Log(std::string_view message) {
    if (!IsReleaseBuild) {
        engine::Log::Info(message);
    }
}

void CustomDebug::LogWarning(std::string_view message) {
    if (!IsReleaseBuild) {
        engine::Log::Warning(message);
    }
}

void CustomDebug::LogError(std::string_view message) {
    if (!IsReleaseBuild) {
        engine::Log::Error(message);
    }
}

}  // namespace game
