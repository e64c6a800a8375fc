#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Handle.h"
#include "game/kit/RemoteConfig.h"
#include "game/kit/RuntimeInfo.h"
#include "game/kit/TavKitConfig.h"
#include "game/kit/TavKitGameConfig.h"

namespace game {

class TavKitBehaviour;

// The publisher services kit: started once per run by TavKitApp::init, it loads the remote
// configuration (local copy at once, then the service), gathers the device's run-time
// information and reports itself initialized; advertising and analytics start from its
// start-up stages. Main thread only.
class TavKit {
  public:
    static constexpr int version = 2019011600;

    static inline TavKitConfig config;
    static inline RuntimeInfo runtimeInfo;
    static inline RemoteConfig remoteConfig;
    static inline engine::Handle<TavKitBehaviour> instance;
    // 0 not started, 1 to 4 the start-up stages; 4 is initialized.
    static inline int initState = 0;

    // Where the services are: the build settings, or the command line's overrides.
    static inline std::string configServiceUrl;
    static inline std::string collectorUrl;

    static void init(const TavKitConfig& config);
    static bool isInitialized() { return initState == 4; }

    // The game's remote values; never none.
    static TavKitGameConfig& gameConfig() { return remoteConfig.game_settings; }
    static TavKitGameConfig& GameConfig() { return gameConfig(); }
    // Replaces the game's remote values in the copy in use and in the loaded one, so a later
    // start-up stage keeps them (tests and the debug windows).
    static void SetGameConfig(TavKitGameConfig gameConfig);

    // The game's own rate prompt was shown: true only the first time ever.
    static bool showCustomRateAppPopup();
    // The same record, then the platform's rate dialog; true when it was requested.
    static bool showRateAppPopup();
    static void revokeGdprConsent();

    // Advertising by placement name (the rules and the network are the ads manager's).
    static bool showInterstitial(const std::string& place);
    static void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);

    static void trackEvent(const std::string& name);
    static void trackEvent(const std::string& name, const std::string& parameter);
    static void trackEventWithoutInit(const std::string& name, const std::string& text);
    static void trackLevelStarted(const std::string& tag, int level);
    static void trackLevelCompleted(const std::string& tag, int level, int score);
    static void trackLevelFailed(const std::string& tag, int level, int score);
    static void trackLevelExtraStarted(const std::string& tag);
    static void trackLevelExtraCompleted(const std::string& tag, int score);
    static void trackLevelExtraFailed(const std::string& tag, int score);

    // Before the game stops: sends the analytics records still queued, waiting at most
    // `seconds` of real time for the collector. Whatever is not accepted stays queued for the
    // next start. Nothing is tried while the collector is failing.
    static void FlushAnalytics(double seconds);

    // Ends the run's kit: every static state back to its start, so the next init starts
    // afresh (the app at its end, tests).
    static void reset();

    // The kit's debug log: development builds, or when the remote configuration asks for it.
    static void DebugLog(const std::string& message);
    static inline bool debugLogging = false;

  private:
    friend class TavKitBehaviour;
    static void StartAdvertising();
    static void StartAnalytics();
    static void BeginAdvertisementLoading();
    static void RevokeAdvertisingConsent();
    static void ResetServices();
};

}  // namespace game
