/*
 * Splits web addresses into HttpUrl, writes them back as text and works out where a redirect
 * leads. ParseHttpUrl is the single gate: ResolveLocation builds an absolute address from the base
 * and the reference, then parses that, so a redirect target meets the same rules as the first
 * address. This relies on Text producing something ParseHttpUrl reads back, brackets and port
 * included. Nothing is kept between calls; failures come back as an empty optional with the reason
 * in `error`.
 */
#include "engine/net/HttpUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool HasControlOrSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes above 0x7F would be negative where char is signed and count as
        // control characters; as it is, UTF-8 bytes pass.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

// The scheme of an absolute reference ("ftp" of "ftp://x"), empty for a relative one.
std::string_view SchemeOf(std::string_view reference) {
    const auto colon = reference.find(':');
    // A colon after a slash, "?" or "#" belongs to the path, query or fragment: "a/b:c" is
    // relative. Refusing colon == 0 also makes scheme[0] below valid.
    if (colon == std::string_view::npos || colon == 0 || reference.find_first_of("/?#") < colon) {
        return {};
    }
    const std::string_view scheme = reference.substr(0, colon);
    const bool valid =
        std::isalpha(static_cast<unsigned char>(scheme[0])) &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    return valid ? scheme : std::string_view{};
}

// "/a/b/../c/./d" -> "/a/c/d", as a browser resolves a redirect.
std::string RemoveDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    std::size_t start = 1;  // past the leading '/'
    // The bound is <= so that a trailing slash yields one last empty segment: "/a/" gives "a" and
    // "", which join back to "/a/".
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "..") {
            // A ".." with nothing left to remove is ignored, so "/../x" becomes "/x" and never
            // climbs above the root.
            if (!kept.empty()) {
                kept.pop_back();
            }
            // A final ".." or "." names a directory, so an empty segment keeps the slash:
            // "/a/b/.." becomes "/a/".
            if (last) {
                kept.emplace_back();
            }
        } else if (segment == ".") {
            if (last) {
                kept.emplace_back();
            }
        } else {
            kept.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto segment : kept) {
        out += '/';
        out += segment;
    }
    return out.empty() ? "/" : out;
}

}  // namespace

std::string HttpUrl::HostAndPort() const {
    // A colon in the host marks IPv6, as ParseHttpUrl lets none into any other host. The brackets
    // separate its colons from the port's.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string HttpUrl::Text() const {
    const bool v6 = host.find(':') != std::string::npos;
    std::string text = scheme + "://" + (v6 ? "[" + host + "]" : host);
    // The scheme's usual port is left out: https on 443 prints none, http on 443 prints ":443".
    if (port != (Secure() ? 443 : 80)) {
        text += ":" + std::to_string(port);
    }
    return text + target;
}

std::optional<HttpUrl> ParseHttpUrl(std::string_view text, std::string& error) {
    const auto separator = text.find("://");
    if (separator == std::string_view::npos || SchemeOf(text).empty()) {
        error = "not a web address: \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    HttpUrl url;
    url.scheme = Lower(text.substr(0, separator));
    if (url.scheme != "http" && url.scheme != "https") {
        error = "only http and https are spoken, not " + url.scheme + " (\"" + std::string(text) +
                "\")";
        return std::nullopt;
    }
    if (HasControlOrSpace(text)) {
        error = "the address \"" + std::string(text) + "\" contains spaces or control characters";
        return std::nullopt;
    }
    std::string_view rest = text.substr(separator + 3);
    const auto authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    rest.remove_prefix(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        error = "credentials in the address are not supported: \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "the address \"" + std::string(text) + "\" has an unclosed [";
            return std::nullopt;
        }
        // For "[::1]:8080" the host becomes "::1", `after` is ":8080" and the port text "8080".
        url.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        // Brackets hold an IPv6 address and nothing else; "[name]" would lose them in Text.
        const bool v6 =
            url.host.find(':') != std::string::npos &&
            std::all_of(url.host.begin(), url.host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            });
        if (!v6 || (!after.empty() && after.front() != ':')) {
            error = "the address \"" + std::string(text) + "\" has a malformed host";
            return std::nullopt;
        }
        portText = after.empty() ? after : after.substr(1);
    } else {
        const auto colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
        }
    }
    if (url.host.empty()) {
        error = "the address \"" + std::string(text) + "\" has no host";
        return std::nullopt;
    }
    url.port = url.Secure() ? 443 : 80;
    if (!portText.empty()) {
        int port = 0;
        const auto [end, failure] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // from_chars stops at the first character that is no digit, so the end check is what
        // refuses "80x". A number too large for int sets `failure`, and "-1" parses but falls
        // below 1.
        if (failure != std::errc{} || end != portText.data() + portText.size() || port < 1 ||
            port > 65535) {
            error = "the address \"" + std::string(text) + "\" has a bad port";
            return std::nullopt;
        }
        url.port = port;
    }
    rest = rest.substr(0, rest.find('#'));
    // Keeps the target starting with "/", which ResolveLocation counts on: "?q=1" becomes "/?q=1".
    // Dot segments stay as written here.
    if (rest.empty() || rest.front() == '?') {
        url.target = "/" + std::string(rest);
    } else {
        url.target = std::string(rest);
    }
    return url;
}

std::optional<HttpUrl> ResolveLocation(const HttpUrl& base, std::string_view location,
                                       std::string& error) {
    while (!location.empty() && (location.front() == ' ' || location.front() == '\t')) {
        location.remove_prefix(1);
    }
    while (!location.empty() && (location.back() == ' ' || location.back() == '\t')) {
        location.remove_suffix(1);
    }
    if (location.empty()) {
        error = "a redirect without a location";
        return std::nullopt;
    }
    // Must come before the relative forms: a reference like "page:1" counts as having the scheme
    // "page" and is refused, not joined to the base path.
    const std::string scheme = Lower(SchemeOf(location));
    if (!scheme.empty()) {
        if (scheme != "http" && scheme != "https") {
            error = "a redirect to " + scheme + ", which is not spoken (only http and https)";
            return std::nullopt;
        }
        return ParseHttpUrl(location, error);
    }
    if (location.starts_with("//")) {
        return ParseHttpUrl(base.scheme + ":" + std::string(location), error);
    }
    // The query goes first, so a slash inside it cannot be taken for the last slash of the path.
    const std::string_view basePath =
        std::string_view(base.target).substr(0, base.target.find('?'));
    std::string target;
    if (location.front() == '/') {
        target = location;
    } else if (location.front() == '?') {
        target = std::string(basePath) + std::string(location);
    } else if (location.front() == '#') {
        target = base.target;
    } else {
        // Replaces what follows the last slash: from "/a/b?x=1", "c" leads to "/a/c". The target
        // starts with "/", so rfind finds one.
        target = std::string(basePath.substr(0, basePath.rfind('/') + 1)) + std::string(location);
    }
    // Dots are resolved in the path alone; a "/../" inside a query is data and stays.
    const auto query = target.find_first_of("?#");
    const std::string path = RemoveDotSegments(std::string_view(target).substr(0, query));
    const std::string tail = query == std::string::npos ? "" : target.substr(query);
    // With its target cleared the copy prints only scheme, host and any unusual port. Parsing the
    // joined text checks the reference's characters and drops its fragment.
    HttpUrl root = base;
    root.target.clear();
    return ParseHttpUrl(root.Text() + path + tail, error);
}

}  // namespace engine
