#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Routine.h"
#include "game/kit/RemoteConfig.h"

namespace game {

// Loads the remote configuration: the cached copy of the last good answer or the copy
// shipped with the game first, then the service's answer within 5 seconds of game time.
class RemoteConfigManager {
  public:
    static constexpr float DEADLINE_SECONDS = 5.0f;
    static constexpr std::size_t MAX_BODY_BYTES = 2u << 20;
    // The stored integer that keeps the configuration's debug switch.
    static constexpr const char* DEBUG_FLAG_KEY = "tavKitDebugFlag";

    static inline bool initialized = false;
    static inline bool shouldInitLocal = true;
    static inline RemoteConfig config;
    // The text `config` was read from (cached, shipped or served): a session record's level
    // start keeps it.
    static inline std::string configText;
    // When set, the local load takes this text instead of the cache or the shipped copy (a
    // replay from a level's start uses the configuration that was in use there).
    static inline std::string presetText;

    static std::string CacheKey(const std::string& appKey, const std::string& version);
    // Empty when there is no data folder: nothing is cached then.
    static std::filesystem::path CacheFile(const std::string& appKey, const std::string& version);
    // The service's address for this device, every query value percent-encoded.
    static std::string RequestUrl(const std::string& baseUrl, const std::string& appKey,
                                  const std::string& version, const std::string& deviceId,
                                  const std::string& idfa, int nonce);

    static void initLocal(const std::string& appKey, const std::string& version);
    // The loading routine, run once by the kit's start-up.
    static engine::Routine initRoutine();
    static void Reset();

  private:
    // A configuration text the kit can use, or none after reporting why.
    static bool Take(const std::string& text, const char* exceptionEvent);
};

}  // namespace game
