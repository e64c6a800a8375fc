// Where the kit's start-up and facade meet its advertising and analytics.
#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/net/DataFiles.h"
#include "engine/net/HttpClient.h"
#include "game/kit/RemoteConfigManager.h"
#include "game/kit/TavKit.h"
#include "game/kit/TavKitBehaviour.h"
#include "game/kit/ads/AdsManager.h"
#include "game/kit/ads/HouseAds.h"
#include "game/kit/ads/ImpressionLogManager.h"
#include "game/kit/ads/RemoteConfigAdsEnvironment.h"
#include "game/kit/analytics/AnalyticsEvent.h"
#include "game/kit/analytics/AnalyticsSender.h"
#include "game/kit/analytics/DesktopAnalytics.h"
#include "game/kit/analytics/HttpCollectorTransport.h"
#include "game/kit/analytics/KitAnalyticsSource.h"

namespace game {

namespace {

// Used when neither the start-up configuration nor the remote settings name a unit.
constexpr const char* HOUSE_INTERSTITIAL_UNIT = "house-interstitial";
constexpr const char* HOUSE_REWARDED_UNIT = "house-rewarded";

struct Services {
    // Opened by EnsureAnalytics(), possibly by an early event, and kept here until
    // StartAnalytics() hands it to the upload.
    std::shared_ptr<engine::DurableQueue> analyticsQueue;
};

Services& Current() {
    static Services services;
    return services;
}

// The analytics library and the kit's facts are there from the first event on, also for the
// events the local configuration raises before the kit's scene object exists.
void EnsureAnalytics() {
    // The source doubles as the "already set up" mark, which makes this cheap to call before each
    // event. ResetServices() clears it, so the next event sets everything up again.
    if (AnalyticsEvent::Source() != nullptr) {
        return;
    }
    KitAnalyticsSource::Getters getters;
    // The getters read TavKit's static members at the time of each call, so values filled in by
    // later start-up stages are seen. The explicit reference return types matter: without them
    // these lambdas would return copies.
    getters.runtimeInfoReady = [] { return TavKit::initState >= 2; };
    getters.runtimeInfo = []() -> const RuntimeInfo& { return TavKit::runtimeInfo; };
    getters.appKey = [] { return TavKit::config.appKey; };
    getters.remoteConfig = []() -> const RemoteConfig& { return TavKit::remoteConfig; };
    AnalyticsEvent::SetSource(
        std::make_shared<KitAnalyticsSource>(std::move(getters), engine::PersistentDataPath()));
    Current().analyticsQueue = OpenDesktopAnalytics(engine::PersistentDataPath());
}

// The first non-empty name wins: start-up configuration, then remote settings, then the house
// unit. With no configured name and a remote "unit-a" the result is "unit-a"; with neither, an
// interstitial gets "house-interstitial".
std::string UnitOr(const std::string& configured, const std::string& remote, const char* house) {
    if (!configured.empty()) {
        return configured;
    }
    return remote.empty() ? house : remote;
}

}  // namespace

// The environment and the house ads are put in place before AdsManager::StartUp runs. The
// environment gets getters rather than values, so it can follow a remote configuration that
// changes later.
void TavKit::StartAdvertising() {
    AdsManager::SetEnvironment(std::make_shared<RemoteConfigAdsEnvironment>(
        []() -> const RemoteConfig& { return TavKit::remoteConfig; },
        [] { return RemoteConfigManager::initialized; }));
    // The house ads are installed on the kit's scene object, so without one this step is skipped
    // and the manager still starts.
    if (instance) {
        InstallHouseAds({}, *instance->GameObject());
    }
    // A configuration without ads_settings is treated as default settings, so the lookups below
    // need no separate case.
    RemoteConfigAdsSettings remote = remoteConfig.ads_settings.value_or(RemoteConfigAdsSettings{});
    AdsManager::StartUp(
        UnitOr(config.interstitialAdUnitId, remote.interstitial_placement, HOUSE_INTERSTITIAL_UNIT),
        UnitOr(config.rewardedAdUnitId, remote.rewarded_placement, HOUSE_REWARDED_UNIT),
        UnitOr(config.bannerAdUnitId, remote.banner_placement, ""));
}

void TavKit::StartAnalytics() {
    // Opens the queue if no event has done so yet; the upload below takes it from Current().
    EnsureAnalytics();
    if (instance) {
        StartAnalyticsUpload(Current().analyticsQueue, collectorUrl,
                             std::make_shared<HttpCollectorTransport>(), *instance->GameObject(),
                             runtimeInfo.idfv);
    }
    AnalyticsEvent::StartUp();
}

// Drives the uploader from a blocking loop until the queue is drained, the uploader stops, a batch
// fails or the time is up. It returns at once when the scene object, the engine, the sender or its
// uploader is absent, or when SendNowForExit() declines.
void TavKit::FlushAnalytics(double seconds) {
#if defined(__EMSCRIPTEN__)
    // The page never waits: its fetches finish only once the frame returns to the browser.
    (void)seconds;
#else
    if (!instance || !engine::Engine::HasCurrent()) {
        return;
    }
    auto sender = instance->GameObject()->GetComponent<AnalyticsSender>();
    if (!sender || !sender->uploader || !sender->uploader->SendNowForExit()) {
        return;
    }
    AnalyticsUploader& uploader = *sender->uploader;
    engine::HttpClient& http = engine::HttpClient::Current();
    const double gameNow = engine::Engine::Current().Clock().unscaledTime;
    // The count before the loop is the baseline: a single new failure ends the wait, so a failing
    // collector does not use up all of `seconds`.
    const int failed = uploader.FailedBatches();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (;;) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // No frame runs inside this loop to advance the engine's clock, so real elapsed time is
        // added to it: starting at 120.0, a pass 0.3 s later pumps with 120.3. The exit test comes
        // after the pump, so even `seconds` of 0 gives the uploader one pass.
        uploader.Pump(gameNow + elapsed);
        if (uploader.Drained() || uploader.Stopped() || uploader.FailedBatches() != failed ||
            elapsed >= seconds) {
            return;
        }
        // Waits on the transfers' sockets, so this is no busy loop.
        http.Pump(std::min(0.05, seconds - elapsed));
        // Hands over finished transfers, so that the next pass can see a drained queue or a new
        // failure.
        http.DeliverCompletions();
    }
#endif
}

// The loading routine runs on the kit's component, so without that component no loading starts.
void TavKit::BeginAdvertisementLoading() {
    if (instance) {
        instance->StartRoutine(AdsManager::LoadingRoutine());
    }
}

void TavKit::RevokeAdvertisingConsent() {
    // There may be no network, for instance before one is installed; then there is nothing to
    // revoke.
    if (auto* network = AdsManager::Network()) {
        network->RevokeConsent();
    }
}

// Clearing the source is what lets EnsureAnalytics() run again in the next run. Emptying Current()
// gives up only this holder's share of the queue.
void TavKit::ResetServices() {
    AdsManager::Reset();
    ImpressionLogManager::Clear();
    AnalyticsEvent::SetLibrary(nullptr);
    AnalyticsEvent::SetSource(nullptr);
    AnalyticsEvent::ResetState();
    Current() = {};
}

bool TavKit::showInterstitial(const std::string& place) {
    return AdsManager::showInterstitial(place, nullptr);
}

void TavKit::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback) {
    AdsManager::showRewarded(place, std::move(onCloseCallback));
}

// Like the tracking calls below, this sets analytics up first, so an event raised before
// StartAnalytics() already has a source.
void TavKit::trackEvent(const std::string& name) {
    EnsureAnalytics();
    AnalyticsEvent::trackEvent(name);
}

void TavKit::trackEvent(const std::string& name, const std::string& parameter) {
    EnsureAnalytics();
    AnalyticsEvent::trackEvent(name, parameter);
}

// Despite the name, the source and the library are still set up here first.
void TavKit::trackEventWithoutInit(const std::string& name, const std::string& text) {
    EnsureAnalytics();
    AnalyticsEvent::trackEventWithoutInit(name, text);
}

void TavKit::trackLevelStarted(const std::string& tag, int level) {
    EnsureAnalytics();
    AnalyticsEvent::trackLevelStarted(tag, level);
}

void TavKit::trackLevelCompleted(const std::string& tag, int level, int score) {
    EnsureAnalytics();
    AnalyticsEvent::trackLevelCompleted(tag, level, score);
}

void TavKit::trackLevelFailed(const std::string& tag, int level, int score) {
    EnsureAnalytics();
    AnalyticsEvent::trackLevelFailed(tag, level, score);
}

// Extra levels pass a tag but no level number.
void TavKit::trackLevelExtraStarted(const std::string& tag) {
    EnsureAnalytics();
    AnalyticsEvent::trackLevelExtraStarted(tag);
}

void TavKit::trackLevelExtraCompleted(const std::string& tag, int score) {
    EnsureAnalytics();
    AnalyticsEvent::trackLevelExtraCompleted(tag, score);
}

void TavKit::trackLevelExtraFailed(const std::string& tag, int score) {
    EnsureAnalytics();
    AnalyticsEvent::trackLevelExtraFailed(tag, score);
}

}  // namespace game
