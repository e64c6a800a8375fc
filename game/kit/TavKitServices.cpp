// Where the kit's start-up and facade meet its advertising and analytics.
#include "engine/core/Log.h"
#include "game/kit/TavKit.h"

namespace game {

void TavKit::StartAdvertising() {}

void TavKit::StartAnalytics() {}

void TavKit::BeginAdvertisementLoading() {}

void TavKit::RevokeAdvertisingConsent() {}

void TavKit::ResetServices() {}

bool TavKit::showInterstitial(const std::string&) {
    return false;
}

void TavKit::showRewarded(const std::string&, std::function<void(bool)> onCloseCallback) {
    if (onCloseCallback) {
        onCloseCallback(false);
    }
}

void TavKit::trackEvent(const std::string& name) {
    DebugLog("TavKit event " + name);
}

void TavKit::trackEvent(const std::string& name, const std::string& parameter) {
    DebugLog("TavKit event " + name + " " + parameter);
}

void TavKit::trackEventWithoutInit(const std::string& name, const std::string& text) {
    DebugLog("TavKit event " + name + " " + text);
}

void TavKit::trackLevelStarted(const std::string&, int) {}
void TavKit::trackLevelCompleted(const std::string&, int, int) {}
void TavKit::trackLevelFailed(const std::string&, int, int) {}
void TavKit::trackLevelExtraStarted(const std::string&) {}
void TavKit::trackLevelExtraCompleted(const std::string&, int) {}
void TavKit::trackLevelExtraFailed(const std::string&, int) {}

}  // namespace game
