// What a server or a caller hands the HTTP client: addresses, a redirect's Location (resolved
// against the address it came from) and header lines. The first line of the input is the
// address, the second the Location, the rest header lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpTransfer.h"
#include "engine/net/HttpUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string error;
    engine::HttpRequest request;
    request.url = lines[0];
    request.method = "POST";
    request.body = "[]";
    if (lines.size() > 2) {
        request.headers.assign(lines.begin() + 2, lines.end());
    }
    (void)engine::CheckHttpRequest(request);
    auto hop = engine::FirstHttpHop(request, error);
    if (!hop) {
        return 0;
    }
    // Round trip: the text of a parsed address parses to the same address.
    auto again = engine::ParseHttpUrl(hop->url.Text(), error);
    if (!again || again->Text() != hop->url.Text()) {
        __builtin_trap();
    }
    const std::string location = lines.size() > 1 ? lines[1] : "";
    for (const int status : {302, 307}) {
        engine::HttpHop next = *hop;
        if (engine::NextHttpHop(next, request, status, location, error) ==
            engine::HttpNext::Follow) {
            (void)next.url.Text();
        }
    }
    return 0;
}
