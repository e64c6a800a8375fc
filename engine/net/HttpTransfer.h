#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

// What the main thread and one transfer's worker thread share. The worker holds it (by
// shared_ptr) for as long as it runs, so it stays valid for a worker the client left behind.
class HttpTransferControl {
  public:
    HttpTransferControl() = default;
    ~HttpTransferControl();
    HttpTransferControl(const HttpTransferControl&) = delete;
    HttpTransferControl& operator=(const HttpTransferControl&) = delete;

    // Main thread. The transfer ends as soon as it can: the socket in use is shut down, so a
    // worker waiting on it returns at once, and the worker stops at its next step. Calling it
    // again shuts down a socket made since (a connect that began after the first call).
    void Abandon();
    // Inside a name look-up, the one step nothing can interrupt.
    bool Resolving() const;

    // Worker thread.
    bool Abandoned() const;
    // Around a name look-up; false when the transfer was abandoned meanwhile.
    bool BeginResolving();
    bool EndResolving();
    // Keeps a copy of the socket the connection made, so that Abandon can reach it; the
    // copy is ours, so it can never name another file once the connection closed its own.
    void Adopt(int socket);
    void Release();

  private:
    mutable std::mutex mutex;
    bool abandoned = false;
    bool resolving = false;
    int socketCopy = -1;
};

// Why the request cannot be sent (method, address, headers); nothing when it can.
std::optional<std::string> CheckHttpRequest(const HttpRequest& request);

std::string HttpTimeoutText(const HttpRequest& request);

// Runs a whole transfer on the calling thread, redirects included, ending by `deadline`.
// The request's method and address were checked by the caller.
HttpResult RunHttpTransfer(const HttpRequest& request,
                           std::chrono::steady_clock::time_point deadline,
                           HttpTransferControl& control);

}  // namespace engine
