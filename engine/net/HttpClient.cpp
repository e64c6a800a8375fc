/*
 * Finds or creates the current engine's web client, and percent-encodes text byte by byte for use
 * in URLs.
 */
#include "engine/net/HttpClient.h"

// What every backend shares; the transfers themselves are in the backend's file.

namespace engine {

HttpClient& HttpClient::Current() {
    Engine& engine = Engine::Current();
    if (auto* client = engine.GetSystem<HttpClient>()) {
        return *client;
    }
    return static_cast<HttpClient&>(engine.AddSystem(std::make_unique<HttpClient>()));
}

std::string UrlEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that a byte above 0x7F shifts to an index from 0 to 15 rather than a
        // negative one.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            // A space (0x20) becomes "%20", and a two-byte UTF-8 letter such as C3 A9 becomes
            // "%C3%A9".
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace engine
