#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpUrl.h"

namespace engine {

// What every HttpClient backend checks, follows and reports the same way, whatever carries
// the bytes.

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Why the request cannot be sent (method, address, headers); nothing when it can.
std::optional<std::string> CheckHttpRequest(const HttpRequest& request);

// "Name: value" lines split; a line that could smuggle another header or a second request
// (a line break, a NUL, no name) is refused. A User-Agent is added when none is given.
std::optional<HttpHeaders> ParseHttpHeaders(const std::vector<std::string>& lines,
                                            std::string& error);

// The whole transfer's time, bounded so that no setting (a huge one, infinity, NaN) can
// overflow a clock's arithmetic or make the deadline pass at once.
double HttpTimeoutSeconds(const HttpRequest& request);
std::string HttpTimeoutText(const HttpRequest& request);
std::string HttpTooLongText(const HttpRequest& request);

// Appends `data` unless the body would grow past `maxBytes`; false (nothing appended) then.
bool AppendCapped(std::string& body, std::string_view data, std::size_t maxBytes);

// Where one hop of a transfer goes and what it sends; a redirect makes the next.
struct HttpHop {
    HttpUrl url;
    std::string method;
    HttpHeaders headers;
    std::string body;  // empty unless POST
    long redirects = 0;
};

std::optional<HttpHop> FirstHttpHop(const HttpRequest& request, std::string& error);

enum class HttpNext {
    Final,    // the answer is the result
    Follow,   // `hop` now names the next request
    Refused,  // a redirect that may not be followed; `error` says why
};

// After an answer with `status` (and its Location header): every hop is checked (http and
// https only, the count), and like browsers only 307 and 308 repeat a POST.
HttpNext NextHttpHop(HttpHop& hop, const HttpRequest& request, int status,
                     std::string_view location, std::string& error);

// The result of a final answer: ok for 2xx, otherwise the status says why.
HttpResult HttpAnswer(int status, std::string body);

// Finished transfers waiting for the start of a frame.
class HttpCompletionQueue {
  public:
    void Push(std::uint64_t id, HttpCompletion completion, HttpResult result);
    void Fail(std::uint64_t id, HttpCompletion completion, std::string error, int status = 0);
    // The transfer was cancelled after it finished: its completion never runs.
    void Drop(std::uint64_t id);
    void Clear() { entries.clear(); }
    // Runs each completion; one that throws ends only itself. The tap sees each result first.
    void Deliver(HttpTap* tap = nullptr);

  private:
    struct Entry {
        std::uint64_t id = 0;
        HttpCompletion completion;
        HttpResult result;
    };
    std::vector<Entry> entries;
};

}  // namespace engine
