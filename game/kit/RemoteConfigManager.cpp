/*
 * Holds the configuration in use and replaces it as sources answer. initRoutine first lets
 * initLocal look for a local copy, then polls a network request until it answers or the deadline
 * passes. Candidate texts go through Take, which swaps config and configText only after a full
 * parse, so a refused text leaves the earlier copy working. An accepted network body is also
 * written to the cache for the next start. configText and presetText are shared with the code that
 * saves and restores the kit's state.
 */
#include "game/kit/RemoteConfigManager.h"

#include <memory>
#include <optional>
#include <random>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/DataFiles.h"
#include "engine/net/DeviceInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/settings/StoredSettings.h"
#include "game/kit/ServiceAddress.h"
#include "game/kit/TavKit.h"

namespace game {

namespace {

// A failure report carries the text it failed on; a damaged file could be anything, so only
// its start is sent.
constexpr std::size_t MAX_REPORTED_TEXT = 4096;

// A cheap look at the first character, done before parsing. Leading white space makes it false,
// even if the rest is valid JSON.
bool IsJsonObjectText(const std::string& text) {
    return !text.empty() && text.front() == '{';
}

// The size given is that of the whole text, even when the data is cut: 10000 bytes report "Data
// size: 10000" and the first 4096 of them. Without a text both places stay blank.
std::string FailureText(const std::string& error, const std::optional<std::string>& text) {
    std::string report = error + " Data size: ";
    if (text) {
        report += std::to_string(text->size());
    }
    report += " data: ";
    if (text) {
        report += text->substr(0, MAX_REPORTED_TEXT);
    }
    return report;
}

// A random integer that keeps caches from answering; not from the game's generator, whose
// sequence a seeded run must keep.
int CacheBuster() {
    std::random_device device;
    std::uniform_int_distribution<int> range(100000000, 899999999);
    return range(device);
}

// Shared by the waiting routine and the request's callback; result stays empty until the callback
// has run.
struct PendingAnswer {
    std::optional<engine::HttpResult> result;
};

}  // namespace

// Names both the cached file and the shipped resource: "app" and "1.2" give "tavkit_app_1.2". A
// new version therefore does not pick up the cache of an old one.
std::string RemoteConfigManager::CacheKey(const std::string& appKey, const std::string& version) {
    return "tavkit_" + appKey + "_" + version;
}

std::filesystem::path RemoteConfigManager::CacheFile(const std::string& appKey,
                                                     const std::string& version) {
    // An empty path means there is no data folder; callers test for it before reading or writing.
    const auto folder = engine::PersistentDataPath();
    return folder.empty() ? std::filesystem::path() : folder / CacheKey(appKey, version);
}

std::string RemoteConfigManager::RequestUrl(const std::string& baseUrl, const std::string& appKey,
                                            const std::string& version, const std::string& deviceId,
                                            const std::string& idfa, int nonce) {
    std::string base = baseUrl;
    // Trailing slashes go, so the path added below starts with exactly one.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + "/config/" + engine::UrlEncode(appKey) +
           "?version=" + engine::UrlEncode(version) + "&device_id=" + engine::UrlEncode(deviceId) +
           "&idfa=" + engine::UrlEncode(idfa) + "&_=" + std::to_string(nonce);
}

// Tries one text as the new configuration. On failure it logs, reports under the event name given
// and returns false, which lets initLocal move on to its next source.
bool RemoteConfigManager::Take(const std::string& text, const char* exceptionEvent) {
    std::string error;
    auto parsed = RemoteConfig::Parse(text, error);
    if (!parsed) {
        // Also a value out of its range: the copy in use (or the next one in line) stays.
        engine::Log::Warning("RemoteConfigManager: a configuration was refused: " + error);
        TavKit::trackEventWithoutInit(exceptionEvent, FailureText(error, text));
        return false;
    }
    config = std::move(*parsed);
    // Parse leaves localizedMessages empty, so it has to be built after each swap.
    config.init(engine::DeviceInfo::LanguageCode());
    // The original text is kept because SaveKitState stores it as it stands.
    configText = text;
    return true;
}

// Tries the preset text, the cached file and the shipped copy in that order and stops at the first
// that Take accepts. If none is, config stays as it was.
void RemoteConfigManager::initLocal(const std::string& appKey, const std::string& version) {
    shouldInitLocal = false;
    // A preset text wins over the cache, so a replay decides by the configuration it was recorded
    // with. If it is refused, the usual sources follow.
    if (!presetText.empty() && Take(presetText, "rcm_initLocal_exception")) {
        engine::StoredSettings::Current().SetInt(DEBUG_FLAG_KEY, config.runtime.debug);
        TavKit::debugLogging = config.runtime.debug == 1;
        return;
    }
    const std::string key = CacheKey(appKey, version);
    const auto file = CacheFile(appKey, version);
    std::optional<std::string> text;
    std::error_code ec;
    // The error_code overload reports a file system failure as false instead of throwing.
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        std::string error;
        text = engine::ReadTextFile(file, &error);
        if (text) {
            TavKit::trackEvent("config_loaded", "cached");
            TavKit::DebugLog("Success from cached.");
        } else {
            // text is empty here, so the report carries the read error but no size or data.
            TavKit::trackEventWithoutInit("rcm_initLocal_exception", FailureText(error, text));
            engine::Log::Error("RemoteConfigManager initLocal exception: " + error);
        }
    }
    bool loaded = false;
    // A file that does not start with a brace is passed over without reaching Take, and so without
    // a refusal report.
    if (text && IsJsonObjectText(*text)) {
        // A cache that does not parse counts as missing: the shipped copy comes next.
        loaded = Take(*text, "rcm_initLocal_exception");
        if (!loaded) {
            engine::Log::Error("RemoteConfigManager initLocal exception: the cached copy " +
                               file.string() + " does not parse");
        }
    }
    if (!loaded) {
        std::string error;
        const auto shipped = engine::Resources::FilePath(key, engine::JSON_TEXT_EXTENSION, error);
        if (!shipped.empty() && std::filesystem::exists(shipped, ec)) {
            if (auto asset = engine::Resources::Load<engine::TextAsset>(key)) {
                TavKit::trackEvent("config_loaded", "embedded");
                TavKit::DebugLog("Success from embedded.");
                text = asset->Text();
                if (IsJsonObjectText(*text)) {
                    loaded = Take(*text, "rcm_initLocal_exception");
                    if (!loaded) {
                        engine::Log::Error(
                            "RemoteConfigManager initLocal exception: the shipped "
                            "copy " +
                            key + " does not parse");
                    }
                }
            }
        }
    }
    // The debug flag is stored and applied only when a copy was taken; otherwise the earlier
    // setting stands.
    if (loaded) {
        engine::StoredSettings::Current().SetInt(DEBUG_FLAG_KEY, config.runtime.debug);
        TavKit::debugLogging = config.runtime.debug == 1;
    }
}

engine::Routine RemoteConfigManager::initRoutine() {
    // Copies, so the same key and version name the cache file after the waits below, whatever
    // happens to TavKit's fields meanwhile.
    const std::string appKey = TavKit::config.appKey;
    const std::string version = TavKit::runtimeInfo.version;
    const std::string url =
        RequestUrl(TavKit::configServiceUrl, appKey, version, TavKit::runtimeInfo.idfv,
                   TavKit::runtimeInfo.idfa, CacheBuster());
    TavKit::DebugLog("Config key is " + CacheKey(appKey, version));
    // The local copy comes before the request, so there can be a configuration to work with during
    // the wait. initLocal clears the flag, so a second run skips this until Reset.
    if (shouldInitLocal) {
        initLocal(appKey, version);
    }
    if (TavKit::configServiceUrl.empty()) {
        TavKit::DebugLog("No configuration service is set: the local copy stays");
        initialized = true;
        co_return;
    }
    if (const std::string problem = ServiceAddressProblem(TavKit::configServiceUrl);
        !problem.empty()) {
        engine::Log::Error("RemoteConfigManager: the configuration service address " +
                           TavKit::configServiceUrl + " " + problem + "; the local copy stays");
        initialized = true;
        co_return;
    }

    // Owned by both the routine and the callback, so whichever finishes last still finds it alive.
    auto pending = std::make_shared<PendingAnswer>();
    engine::HttpRequest request;
    request.url = url;
    // One second longer than the wait below, so that the routine's own deadline normally ends the
    // wait first.
    request.timeoutSeconds = DEADLINE_SECONDS + 1.0;
    request.maxBodyBytes = MAX_BODY_BYTES;
    const engine::HttpTicket ticket = engine::HttpClient::Current().Send(
        std::move(request),
        [pending](const engine::HttpResult& result) { pending->result = result; });
    const float deadline = engine::Time::TimeSinceStart() + DEADLINE_SECONDS;
    // Looks for the answer every 0.1 seconds and gives up once the deadline has passed.
    while (!pending->result && engine::Time::TimeSinceStart() <= deadline) {
        co_await engine::WaitSeconds{0.1f};
    }

    if (!pending->result) {
        // Nobody would read a late answer, so the request is withdrawn.
        engine::HttpClient::Current().Cancel(ticket);
        TavKit::DebugLog("The configuration service did not answer in time");
    } else if (!pending->result->ok) {
        TavKit::DebugLog("The configuration service failed: " + pending->result->error);
    } else if (IsJsonObjectText(pending->result->body)) {
        // A reference into the shared answer, valid because the routine still holds pending.
        const std::string& body = pending->result->body;
        // Only a body that reads as a whole configuration replaces the copy in use and the
        // cache; anything else leaves both as they are.
        if (Take(body, "rcm_initRoutine_exception: ")) {
            TavKit::trackEvent("config_loaded", "network");
            std::string error;
            // Written only after Take has accepted the body, so a refused answer cannot displace a
            // cached copy that works.
            const auto cache = CacheFile(appKey, version);
            if (!cache.empty() && !engine::WriteTextFileAtomically(cache, body, &error)) {
                // The copy in use stays; the next start falls back to the older cache.
                TavKit::trackEventWithoutInit("rcm_initRoutine_exception: ",
                                              FailureText(error, body));
            }
        }
    } else {
        TavKit::DebugLog("The configuration service's answer is not a JSON object");
    }
    // Set on failure as well, as on the early returns above: it says that the attempt is over, not
    // that a configuration arrived.
    initialized = true;
}

// Back to the state before the first start. The preset text goes too, so PresetKitConfig has to be
// called after this, not before.
void RemoteConfigManager::Reset() {
    initialized = false;
    shouldInitLocal = true;
    config = {};
    configText.clear();
    presetText.clear();
}

}  // namespace game
