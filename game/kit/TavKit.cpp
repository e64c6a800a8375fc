/*
 * Starts the publisher services in stages and holds the state they share. init loads the local
 * configuration at once, then creates a scene object whose StartUpRoutine moves initState from 1
 * to 4 as the run-time information and the service's configuration become ready. remoteConfig is a
 * copy of RemoteConfigManager::config, taken in init and again at the end of stage 2.
 */
#include "game/kit/TavKit.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/DeviceInfo.h"
#include "game/common/CustomDebug.h"
#include "game/kit/RemoteConfigManager.h"
#include "game/kit/RuntimeInfoManager.h"
#include "game/kit/Storage.h"
#include "game/kit/TavKitBehaviour.h"

namespace game {

void TavKit::DebugLog(const std::string& message) {
    if (!CustomDebug::IsReleaseBuild || debugLogging) {
        engine::Log::Info(message);
    }
}

void TavKit::init(const TavKitConfig& startConfig) {
    if (initState != 0) {
        DebugLog("TavKit init was started earlier.");
        return;
    }
    initState = 1;
    config = startConfig;
    // The version comes straight from DeviceInfo because runtimeInfo is not filled until stage 1
    // ends. Loading here gives gameConfig() its local values before init returns.
    RemoteConfigManager::initLocal(config.appKey, engine::DeviceInfo::ApplicationVersion());
    remoteConfig = RemoteConfigManager::config;

    auto object = engine::SceneObject::Create("[TavKit]");
    engine::Engine::Current().DontDestroyOnLoad(*object);
    instance = object->AddComponent<TavKitBehaviour>();
    // The run-time information routine is done in its first step; the desktop has no
    // reachability check to run beside it.
    instance->StartRoutine(RuntimeInfoManager::initRoutine());
    instance->StartRoutine(instance->StartUpRoutine());
    // No banner: on a phone-shaped window it would cover the board.
}

// Handles one stage per pass, with 0.1 seconds between passes. lastLoggedWait holds the stage
// whose waiting message was already logged, so each message appears once and not ten times a
// second.
engine::Routine TavKitBehaviour::StartUpRoutine() {
    int lastLoggedWait = 0;
    while (true) {
        switch (TavKit::initState) {
            case 1:
                if (RuntimeInfoManager::isReady) {
                    TavKit::runtimeInfo = RuntimeInfoManager::info;
                    TavKit::initState = 2;
                    StartRoutine(RemoteConfigManager::initRoutine());
                } else if (lastLoggedWait != 1) {
                    lastLoggedWait = 1;
                    TavKit::DebugLog("Waiting for RuntimeInfoManager");
                }
                break;
            case 2:
                if (RemoteConfigManager::initialized) {
                    // Copied before the services start, so they begin with the final
                    // configuration.
                    TavKit::remoteConfig = RemoteConfigManager::config;
                    TavKit::initState = 3;
                    TavKit::StartAdvertising();
                    TavKit::StartAnalytics();
                } else if (lastLoggedWait != 2) {
                    lastLoggedWait = 2;
                    TavKit::DebugLog("Waiting for RemoteConfigManager");
                }
                break;
            case 3:
                // Set before loading begins, so isInitialized() already holds inside that call.
                // The next pass meets the default case and ends the routine, as it would after
                // reset sets the state to 0.
                TavKit::initState = 4;
                TavKit::BeginAdvertisementLoading();
                break;
            default:
                co_return;
        }
        co_await engine::WaitSeconds{0.1f};
    }
}

void TavKit::SetGameConfig(TavKitGameConfig values) {
    // The copy has to come first, since the next line moves values away.
    RemoteConfigManager::config.game_settings = values;
    remoteConfig.game_settings = std::move(values);
}

bool TavKit::showCustomRateAppPopup() {
    StorageData& data = Storage::Data();
    if (data.rateAppPopupWasShowed) {
        return false;
    }
    // Recorded and saved before the caller shows anything, so a prompt cut short still counts as
    // shown.
    data.rateAppPopupWasShowed = true;
    Storage::save();
    return true;
}

bool TavKit::showRateAppPopup() {
    if (!showCustomRateAppPopup()) {
        return false;
    }
    // The desktop has no native rate dialog; the game's own prompt is the only one.
    DebugLog("TavKit: the platform has no rate dialog");
    return true;
}

void TavKit::revokeGdprConsent() {
    trackEvent("gdpr_revoke_consent");
    // With status 0 the event is still sent but the stored consent stays as it is. The default
    // status is 1, so a fresh configuration goes on to revoke.
    if (remoteConfig.runtime.status == 0) {
        return;
    }
    Storage::Data().consetWasGranted = false;
    Storage::save();
    RevokeAdvertisingConsent();
    // The desktop build asks for no consent, so there is no consent popup to open again.
    DebugLog("TavKit: consent revoked");
}

void TavKit::reset() {
    // Destroyed while the handle still leads to the object; clearing the handle first would leave
    // no way to reach it.
    if (instance) {
        engine::Destroy(instance->GameObject());
    }
    instance = nullptr;
    initState = 0;
    config = {};
    runtimeInfo = {};
    remoteConfig = {};
    debugLogging = false;
    RemoteConfigManager::Reset();
    RuntimeInfoManager::Reset();
    Storage::Reset();
    ResetServices();
}

}  // namespace game
