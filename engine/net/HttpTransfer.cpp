/*
 * Does the parts of an HTTP transfer that need no network: vetting a request, turning it into
 * hops, wording failures and queueing results. Send in the fetch backend calls CheckHttpRequest,
 * then FirstHttpHop; a final answer passes through HttpAnswer into the completion queue, whose
 * callbacks run only inside Deliver. NextHttpHop rewrites a hop in place when a redirect is
 * followed. The free functions keep no state between calls; the queue holds its entries until they
 * are delivered, dropped or cleared.
 */
#include "engine/net/HttpTransfer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/CallbackGuard.h"

namespace engine {

namespace {

constexpr double MIN_TIMEOUT_SECONDS = 0.001;
constexpr double MAX_TIMEOUT_SECONDS = 24 * 3600.0;

// Header names compare without regard to case. The four-iterator equal also compares lengths, so a
// prefix never matches; the casts matter because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return SameName(header.first, name); });
}

}  // namespace

std::optional<HttpHeaders> ParseHttpHeaders(const std::vector<std::string>& lines,
                                            std::string& error) {
    HttpHeaders headers;
    for (const auto& line : lines) {
        const auto colon = line.find(':');
        // The explicit length 3 keeps the NUL in the set; a plain literal would end before it. The
        // last test refuses a blank before the colon, so "Accept : x" fails while "Accept: x"
        // passes.
        const bool broken =
            colon == 0 || colon == std::string::npos ||
            line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos ||
            line.find_first_of(" \t") < colon;
        if (broken) {
            error = "malformed request header \"" + line + "\"";
            return std::nullopt;
        }
        std::string value = line.substr(colon + 1);
        // Only leading blanks go. For a value that is all blanks the search gives npos and the
        // erase empties it, so "X-Note:  " becomes an empty value, not an error.
        value.erase(0, value.find_first_not_of(" \t"));
        headers.emplace_back(line.substr(0, colon), std::move(value));
    }
    if (!HasHeader(headers, "User-Agent")) {
        headers.emplace_back("User-Agent", "Piecewise");
    }
    return headers;
}

std::optional<std::string> CheckHttpRequest(const HttpRequest& request) {
    std::string error;
    if (request.method != "GET" && request.method != "POST") {
        return "the method " + request.method + " is not supported (only GET and POST)";
    }
    // The || stops at the first failure, so a bad address is reported before the headers are
    // looked at.
    if (!ParseHttpUrl(request.url, error) || !ParseHttpHeaders(request.headers, error)) {
        return error;
    }
    return std::nullopt;
}

// Zero and negative settings become 0.001 s, infinity becomes 86400 s.
double HttpTimeoutSeconds(const HttpRequest& request) {
    // NaN compares false with everything, so it takes the upper bound explicitly.
    return std::isnan(request.timeoutSeconds)
               ? MAX_TIMEOUT_SECONDS
               : std::clamp(request.timeoutSeconds, MIN_TIMEOUT_SECONDS, MAX_TIMEOUT_SECONDS);
}

std::string HttpTimeoutText(const HttpRequest& request) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3g", request.timeoutSeconds);
    return "the request to " + request.url + " timed out after " + seconds + " s";
}

std::string HttpTooLongText(const HttpRequest& request) {
    return "the answer is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
}

bool AppendCapped(std::string& body, std::string_view data, std::size_t maxBytes) {
    // The first test keeps maxBytes - body.size() from wrapping below zero, and subtracting avoids
    // the overflow a sum of sizes could have. With 90 bytes held and a cap of 100, 10 more fit and
    // 11 are refused.
    if (body.size() > maxBytes || data.size() > maxBytes - body.size()) {
        return false;
    }
    body.append(data);
    return true;
}

// Parses again what CheckHttpRequest only tested, so a request that passed there succeeds here
// too.
std::optional<HttpHop> FirstHttpHop(const HttpRequest& request, std::string& error) {
    auto url = ParseHttpUrl(request.url, error);
    auto headers = ParseHttpHeaders(request.headers, error);
    if (!url || !headers) {
        return std::nullopt;
    }
    HttpHop hop;
    hop.url = std::move(*url);
    hop.method = request.method;
    hop.headers = std::move(*headers);
    if (hop.method == "POST") {
        hop.body = request.body;
    }
    return hop;
}

HttpNext NextHttpHop(HttpHop& hop, const HttpRequest& request, int status,
                     std::string_view location, std::string& error) {
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // With redirects turned off the 3xx answer itself is the result; HttpAnswer then reports it
    // as, say, "HTTP status 302".
    if (!redirect || request.maxRedirects <= 0) {
        return HttpNext::Final;
    }
    // hop.redirects counts those already followed: with maxRedirects 2, counts 0 and 1 go on and
    // the third redirect is refused.
    if (hop.redirects >= request.maxRedirects) {
        error = "more than " + std::to_string(request.maxRedirects) + " redirects, the last from " +
                hop.url.Text();
        return HttpNext::Refused;
    }
    auto next = ResolveLocation(hop.url, location, error);
    if (!next) {
        error += " (from " + hop.url.Text() + ")";
        return HttpNext::Refused;
    }
    // Changed only once the location has resolved, so a refused hop still names the address that
    // answered, which the error texts quote.
    hop.url = std::move(*next);
    ++hop.redirects;
    // A POST answered by 301, 302 or 303 goes on as a GET. The body goes, and Content-Type with
    // it, since it would describe a body no longer sent.
    if (status != 307 && status != 308 && hop.method != "GET") {
        hop.method = "GET";
        hop.body.clear();
        std::erase_if(hop.headers,
                      [](const auto& header) { return SameName(header.first, "Content-Type"); });
    }
    return HttpNext::Follow;
}

// The body is kept for a failing status as well, so the caller can read the server's error page.
HttpResult HttpAnswer(int status, std::string body) {
    HttpResult result;
    result.status = status;
    result.body = std::move(body);
    result.ok = status >= 200 && status <= 299;
    if (!result.ok) {
        result.error = "HTTP status " + std::to_string(status);
    }
    return result;
}

void HttpCompletionQueue::Push(std::uint64_t id, HttpCompletion completion, HttpResult result) {
    entries.push_back({id, std::move(completion), std::move(result)});
}

void HttpCompletionQueue::Fail(std::uint64_t id, HttpCompletion completion, std::string error,
                               int status) {
    HttpResult result;
    result.status = status;
    result.error = std::move(error);
    Push(id, std::move(completion), std::move(result));
}

void HttpCompletionQueue::Drop(std::uint64_t id) {
    std::erase_if(entries, [&](const Entry& entry) { return entry.id == id; });
}

void HttpCompletionQueue::Deliver(HttpTap* tap) {
    // Takes the whole batch out first: a completion that sends a request which fails at once
    // pushes into entries, and that must not disturb this loop. Such an entry waits for the next
    // Deliver.
    auto ready = std::exchange(entries, {});
    for (auto& entry : ready) {
        // An entry without a completion is discarded before the tap sees it.
        if (!entry.completion) {
            continue;
        }
        if (tap) {
            tap->Completing(entry.id, entry.result);
        }
        RunGuarded([&] { entry.completion(entry.result); },
                   [] { return "an HttpClient request's completion"; });
    }
}

}  // namespace engine
