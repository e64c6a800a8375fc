#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An http or https address split into what a connection needs.
struct HttpUrl {
    std::string scheme;  // "http" or "https"
    std::string host;    // a name or an address; IPv6 without brackets
    int port = 0;
    std::string target = "/";  // path and query, never empty; the fragment is dropped

    bool Secure() const { return scheme == "https"; }
    std::string HostAndPort() const;  // for messages
    std::string Text() const;
};

// Only http and https addresses with a host are accepted; control characters, spaces and
// credentials in the address are refused. `error` says why on failure.
std::optional<HttpUrl> ParseHttpUrl(std::string_view text, std::string& error);

// Where a redirect's Location leads from `base`: absolute, scheme-relative ("//host/x"),
// absolute-path ("/x") or relative ("x", "../x", "?q") references.
std::optional<HttpUrl> ResolveLocation(const HttpUrl& base, std::string_view location,
                                       std::string& error);

}  // namespace engine
