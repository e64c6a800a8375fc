/*
 * Serves JSON files from a folder over HTTP and can delay, replace or cut short the answer as a
 * ServerFault says. The constructor registers the route, Start binds and launches the serving
 * thread, and a matching request goes through Impl::Answer, which counts it, notes its query,
 * checks the key, applies the fault and reads the file. One mutex guards the last query and the
 * stopping flag, and a condition variable lets Stop wake handlers that are waiting.
 */
#include "tools/servers/ConfigService.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "tools/servers/CrossOrigin.h"

namespace servers {

namespace {

constexpr size_t HUGE_BYTES = 50u * 1024u * 1024u;
constexpr size_t CHUNK_BYTES = 64u * 1024u;
constexpr const char* HTML_PAGE =
    "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
    "<body><h1>Bad Gateway</h1></body></html>\n";

// Accepts 1 to 128 characters. Dots and slashes fail, so "../x" never becomes part of a path.
bool IsSafeKey(const std::string& key) {
    if (key.empty() || key.size() > 128) {
        return false;
    }
    for (const char c : key) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-') {
            return false;
        }
    }
    return true;
}

}  // namespace

struct ConfigService::Impl {
    std::filesystem::path folder;
    ServerFault fault;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because handlers raise it while RequestCount reads it without the mutex.
    std::atomic<int> requests{0};
    std::mutex mutex;
    std::condition_variable wake;
    // Guarded by mutex and never reset: after Stop, held requests no longer wait.
    bool stopping = false;

    // Waits up to the time given, or until Stop; true when the time ran out.
    bool HoldBack(std::chrono::milliseconds time) {
        // wait_for gives the value of stopping at the end, hence the negation. The mutex is
        // released while waiting, so other requests can still note their query.
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, time, [&] { return stopping; });
    }

    std::map<std::string, std::string> lastQuery;

    void Answer(const httplib::Request& request, httplib::Response& response) {
        ++requests;
        {
            // The block ends before the fault is applied, because the waits below lock this same
            // mutex and would deadlock on it.
            std::lock_guard lock(mutex);
            lastQuery.clear();
            for (const auto& [key, value] : request.params) {
                // A repeated parameter keeps its last value: "a=1&a=2" leaves a as 2.
                lastQuery[key] = value;
            }
        }
        const std::string key = request.matches[1];
        // Comes before the fault, so a bad key gets 400 whatever the fault is, though it is
        // already counted and its query noted.
        if (!IsSafeKey(key)) {
            response.status = 400;
            response.set_content("{\"error\":\"bad application key\"}", "application/json");
            return;
        }
        switch (fault.kind) {
            case ServerFault::Kind::Never: {
                std::unique_lock lock(mutex);
                // No time limit: only Stop ends this wait.
                wake.wait(lock, [&] { return stopping; });
                response.status = 503;
                return;
            }
            case ServerFault::Kind::Delay:
                // When the time runs out, the request goes on to the normal file answer; 503 means
                // Stop came first.
                if (!HoldBack(std::chrono::milliseconds(fault.delayMilliseconds))) {
                    response.status = 503;
                    return;
                }
                break;
            case ServerFault::Kind::Status500:
                response.status = 500;
                response.set_content("{\"error\":\"internal\"}", "application/json");
                return;
            case ServerFault::Kind::Html:
                response.status = 200;
                response.set_content(HTML_PAGE, "text/html");
                return;
            case ServerFault::Kind::Huge:
                response.status = 200;
                // The library calls the provider again with a growing offset until the whole
                // length is sent, so the 50 MiB never sit in memory at once: pieces of 64 KiB make
                // 800 calls.
                response.set_content_provider(
                    HUGE_BYTES, "application/json",
                    [](size_t offset, size_t length, httplib::DataSink& sink) {
                        std::string chunk(std::min(length, CHUNK_BYTES), ' ');
                        if (offset == 0) {
                            // Only the first piece opens an object and the rest is spaces, so the
                            // body never becomes complete JSON.
                            chunk[0] = '{';
                        }
                        return sink.write(chunk.data(), chunk.size());
                    });
                return;
            default:
                break;
        }
        // Truncated gets here too, so an unknown key gives 404 under that fault as well.
        std::ifstream in(folder / (key + ".json"), std::ios::binary);
        if (!in) {
            response.status = 404;
            response.set_content("{\"error\":\"unknown application key\"}", "application/json");
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Shared because the provider runs after Answer has returned; its captured copy keeps the
        // text alive.
        auto body = std::make_shared<std::string>(std::move(text).str());
        if (fault.kind == ServerFault::Kind::Truncated) {
            // Announces the whole length, sends half and drops the connection.
            response.status = 200;
            // A file of 100 bytes announces 101, sends 50 on the first call and fails at offset
            // 50. The extra byte keeps the announced length above zero for an empty file, which
            // fails on the first call.
            response.set_content_provider(body->size() + 1, "application/json",
                                          [body](size_t offset, size_t, httplib::DataSink& sink) {
                                              const size_t half = body->size() / 2;
                                              if (offset >= half) {
                                                  return false;
                                              }
                                              return sink.write(body->data() + offset,
                                                                half - offset);
                                          });
            return;
        }
        response.status = 200;
        response.set_content(*body, "application/json");
    }
};

ConfigService::ConfigService(std::filesystem::path folder, ServerFault fault)
    : impl(std::make_unique<Impl>()) {
    impl->folder = std::move(folder);
    impl->fault = fault;
    // One request per connection: a client's idle connection must not hold up Stop.
    impl->server.set_keep_alive_max_count(1);
    impl->server.set_read_timeout(2, 0);
    AllowCrossOrigin(impl->server);
    impl->server.Get(R"(/config/([^/]*))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         impl->Answer(request, response);
                     });
}

ConfigService::~ConfigService() {
    Stop();
}

bool ConfigService::Start(int port) {
    const char* host = "127.0.0.1";
    if (port == 0) {
        impl->port = impl->server.bind_to_any_port(host);
    } else {
        // Both ways of binding end in a positive port or in -1, so one check below covers them.
        impl->port = impl->server.bind_to_port(host, port) ? port : -1;
    }
    if (impl->port <= 0) {
        return false;
    }
    impl->thread = std::thread([this] { impl->server.listen_after_bind(); });
    // Stop only reaches a server that is already listening.
    while (!impl->server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int ConfigService::Port() const {
    return impl->port;
}

void ConfigService::Stop() {
    {
        // Set under the mutex, so a handler between testing the flag and going to sleep cannot
        // miss the wake-up.
        std::lock_guard lock(impl->mutex);
        impl->stopping = true;
    }
    // Must come before the join: the serving thread does not finish while a handler is still held
    // back.
    impl->wake.notify_all();
    impl->server.stop();
    if (impl->thread.joinable()) {
        impl->thread.join();
    }
}

int ConfigService::RequestCount() const {
    return impl->requests;
}

std::map<std::string, std::string> ConfigService::LastQuery() const {
    // The copy is made while the lock is held, so a request arriving meanwhile cannot change the
    // map halfway.
    std::lock_guard lock(impl->mutex);
    return impl->lastQuery;
}

}  // namespace servers
