#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct HttpRequest {
    std::string method = "GET";           // GET or POST
    std::string url;                      // http:// or https:// only
    std::vector<std::string> headers;     // "Name: value"
    std::string body;                     // sent with POST
    double timeoutSeconds = 30.0;         // the whole transfer, connect included
    std::size_t maxBodyBytes = 1u << 20;  // a longer answer is an error
    long maxRedirects = 3;
};

struct HttpResult {
    // The transfer finished and the status was 2xx.
    bool ok = false;
    int status = 0;  // 0 when no answer came
    std::string body;
    std::string error;  // why it is not ok (transport error, status, body too long)
};

using HttpCompletion = std::function<void(const HttpResult&)>;

struct HttpTicket {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Sees every request and every completion (a session record keeps the results), or answers
// the requests itself with what a record says (a replay: then no transfer is made). See
// engine/replay.
class HttpTap {
  public:
    virtual ~HttpTap() = default;
    // Before a request goes out; true when the tap answers it (it keeps the completion).
    virtual bool Take(std::uint64_t id, const HttpRequest& request, HttpCompletion& completion) = 0;
    virtual void Cancelled(std::uint64_t id) = 0;
    // Just before a completion of the client runs.
    virtual void Completing(std::uint64_t id, const HttpResult& result) = 0;
    // At the start of a frame, before the client's completions: the tap runs its answers.
    virtual void Deliver() = 0;
};

// Web requests without blocking the frame. The transfers are driven from the frame on the
// main thread (no worker threads), and each completion runs at the start of a frame (never
// inside Send). TLS peers are verified against the system's certificates (or the file named
// by SSL_CERT_FILE) and the host name; only http and https are spoken, also on redirects.
// Connections are kept alive between requests to the same server.
//
// The class is one interface over several backends, each in its own source file that the
// build picks (libcurl's multi interface on the desktop, the library opened after the first
// request, on a thread of its own); what they share is in HttpTransfer.h and HttpUrl.h.
//
// Pacing: a headless run steps game time far faster than real time. With pacing on, a frame
// that ends while a request is in flight waits (on the transfers' sockets, not in a busy
// loop) until the real clock has caught up with the game's, so a service gets its real
// seconds before a game-time deadline passes. A frame that ended late is made up by shorter
// waits after it (up to a quarter of a second), so late wake-ups do not add up to lag.
class HttpClient : public EngineSystem {
  public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the current engine; one is added when it has none.
    static HttpClient& Current();

    HttpTicket Send(HttpRequest request, HttpCompletion completion);
    // Drops the transfer; its completion never runs.
    void Cancel(HttpTicket ticket);
    std::size_t InFlight() const;

    void SetPaceToRealTime(bool pace) { paceToRealTime = pace; }
    bool PacesToRealTime() const { return paceToRealTime; }

    // Moves the transfers on and collects the finished ones, waiting up to `seconds` for one
    // to finish. Completions still wait for DeliverCompletions.
    void Pump(double seconds = 0.0);
    void DeliverCompletions();

    void FrameBegin() override;
    void FrameEnd() override;

    // Not owned; nullptr for none.
    void SetTap(HttpTap* value) { tap = value; }

  private:
    HttpTap* tap = nullptr;
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool paceToRealTime = false;
};

// Percent-encodes everything but the unreserved characters (letters, digits, "-._~"), for
// query values.
std::string UrlEncode(std::string_view text);

}  // namespace engine
