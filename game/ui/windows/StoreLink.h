#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The game's page in the app store: <host>/store/apps/details?id=<package>. The host is an
// https origin ("https://play.google.com", an optional port) and the package identifier
// letters, digits, dots and underscores; anything else gives none.
std::optional<std::string> StoreLinkUrl(std::string_view storeHost, std::string_view packageId);

// Opens the page named by the build settings (TavKitSettings) through the platform; false,
// with a logged error, when the settings do not make a valid link or the platform refused.
bool OpenStoreLink();

}  // namespace game
