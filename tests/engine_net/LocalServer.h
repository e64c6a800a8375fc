#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace net_test {

// An httplib server on 127.0.0.1 and a free port, for routes a test adds to `routes` before
// Start. Handlers that hold a request use Hold() or Pause(), which end once the server stops.
class LocalServer {
  public:
    LocalServer() = default;
    ~LocalServer() { Stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // One request a connection unless `closeEach` is false.
    bool Start(bool closeEach = true) {
        if (closeEach) {
            routes.set_keep_alive_max_count(1);
        }
        port = routes.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            return false;
        }
        thread = std::thread([this] { routes.listen_after_bind(); });
        while (!routes.is_running()) {
            std::this_thread::yield();
        }
        return true;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        routes.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Counts the request as arrived, then waits for the server to stop.
    void Hold() {
        ++held;
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping; });
    }

    // Waits `seconds` or until the server stops; false when it stops.
    bool Pause(double seconds) {
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return stopping; });
    }

    httplib::Server routes;
    std::atomic<int> held{0};
    int port = 0;

  private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

}  // namespace net_test
