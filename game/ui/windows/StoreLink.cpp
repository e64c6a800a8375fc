/*
 * Builds the store page address from the build settings and hands it to the platform's opener.
 * OpenStoreLink reads the settings, StoreLinkUrl checks both parts before joining them, and a
 * rejected part ends in a logged error and false, so the opener gets no malformed link.
 */
#include "game/ui/windows/StoreLink.h"

#include <algorithm>
#include <cctype>

#include "engine/core/UrlOpener.h"
#include "game/common/CustomDebug.h"
#include "game/kit/TavKitSettings.h"

namespace game {

namespace {

// Plain range checks keep the answer independent of the locale; bytes above 127 are refused.
bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool ValidHostName(std::string_view host) {
    if (host.empty() || host.front() == '-' || host.front() == '.' || host.back() == '.') {
        return false;
    }
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '.'; });
}

bool ValidOrigin(std::string_view origin) {
    constexpr std::string_view SCHEME = "https://";
    // substr clamps to the string's length, so an origin shorter than the scheme simply compares
    // unequal.
    if (origin.substr(0, SCHEME.size()) != SCHEME) {
        return false;
    }
    std::string_view rest = origin.substr(SCHEME.size());
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = rest.substr(colon + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        rest = rest.substr(0, colon);
    }
    // A slash is no host character, so an origin with a path or trailing slash fails here.
    return ValidHostName(rest);
}

bool ValidPackage(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return IsAsciiAlnum(c) || c == '.' || c == '_';
    });
}

}  // namespace

std::optional<std::string> StoreLinkUrl(std::string_view storeHost, std::string_view packageId) {
    if (!ValidOrigin(storeHost) || !ValidPackage(packageId)) {
        return std::nullopt;
    }
    return std::string(storeHost) + "/store/apps/details?id=" + std::string(packageId);
}

bool OpenStoreLink() {
    const TavKitSettings& settings = TavKitSettings::Instance();
    const std::optional<std::string> url = StoreLinkUrl(settings.storeHost, settings.packageId);
    if (!url) {
        CustomDebug::LogError("the store link settings (storeHost \"" + settings.storeHost +
                              "\", packageId \"" + settings.packageId + "\") make no valid link");
        return false;
    }
    return engine::UrlOpener::Current().Open(*url);
}

}  // namespace game
