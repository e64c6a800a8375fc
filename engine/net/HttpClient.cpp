#include "engine/net/HttpClient.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/CallbackGuard.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// The game sends a few requests at a time; more wait their turn.
constexpr std::size_t MAX_WORKERS = 4;
// How long destruction waits for workers whose sockets it shut down (they end at once).
constexpr auto STOP_WAIT = std::chrono::seconds(1);
constexpr auto STOP_RETRY = std::chrono::milliseconds(10);
constexpr double MAX_TIMEOUT_SECONDS = 24 * 3600.0;

// What the workers hand back. Held by the client and by every worker, so a worker the
// client left behind still has somewhere to put its result.
struct Hub {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::uint64_t, HttpResult>> results;
    std::vector<std::uint64_t> exited;  // workers whose thread is ending
};

void Work(const std::shared_ptr<Hub>& hub, const std::shared_ptr<HttpTransferControl>& control,
          const HttpRequest& request, Clock::time_point deadline, std::uint64_t id) {
    HttpResult result;
    try {
        result = RunHttpTransfer(request, deadline, *control);
    } catch (const std::exception& error) {
        result = {};
        result.error = "the request to " + request.url + " failed: " + error.what();
    } catch (...) {
        result = {};
        result.error = "the request to " + request.url + " failed";
    }
    const bool abandoned = control->Abandoned();
    std::lock_guard lock(hub->mutex);
    if (!abandoned) {
        hub->results.emplace_back(id, std::move(result));
    }
    hub->exited.push_back(id);
    hub->changed.notify_all();
}

struct Finished {
    std::uint64_t id = 0;
    HttpCompletion completion;
    HttpResult result;
};

struct Transfer {
    HttpRequest request;
    HttpCompletion completion;
    Clock::time_point deadline;
    bool started = false;
};

struct Worker {
    std::shared_ptr<HttpTransferControl> control;
    std::thread thread;
};

// A peer closing the connection must end a write with an error, not the process: the
// workers block SIGPIPE (threads inherit the mask of the thread that makes them).
class SigpipeBlocked {
  public:
    SigpipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &saved);
    }
    ~SigpipeBlocked() { pthread_sigmask(SIG_SETMASK, &saved, nullptr); }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

  private:
    sigset_t saved;
};

}  // namespace

struct HttpClient::Impl {
    std::shared_ptr<Hub> hub = std::make_shared<Hub>();
    std::map<std::uint64_t, Transfer> transfers;  // in flight, by id (the order they came)
    std::map<std::uint64_t, Worker> workers;      // also those of cancelled transfers
    std::vector<Finished> finished;
    std::uint64_t lastId = 0;
    Clock::time_point lastFrameEnd = Clock::now();

    void Fail(std::uint64_t id, HttpCompletion completion, std::string error) {
        HttpResult result;
        result.error = std::move(error);
        finished.push_back({id, std::move(completion), std::move(result)});
    }

    void Abandon(std::uint64_t id) {
        if (auto worker = workers.find(id); worker != workers.end()) {
            worker->second.control->Abandon();
        }
    }

    void StartWaiting() {
        std::size_t running = 0;
        for (const auto& [id, transfer] : transfers) {
            running += transfer.started ? 1 : 0;
        }
        for (auto it = transfers.begin(); it != transfers.end() && running < MAX_WORKERS;) {
            auto& [id, transfer] = *it;
            if (transfer.started) {
                ++it;
                continue;
            }
            auto control = std::make_shared<HttpTransferControl>();
            try {
                SigpipeBlocked blocked;
                std::thread thread(Work, hub, control, transfer.request, transfer.deadline, id);
                workers.emplace(id, Worker{std::move(control), std::move(thread)});
            } catch (const std::system_error& error) {
                Fail(id, std::move(transfer.completion),
                     "cannot start the request to " + transfer.request.url + ": " + error.what());
                it = transfers.erase(it);
                continue;
            }
            transfer.started = true;
            ++running;
            ++it;
        }
    }

    // Results in, ended workers joined, deadlines enforced, waiting transfers started.
    // True when a transfer finished.
    bool Collect() {
        std::vector<std::pair<std::uint64_t, HttpResult>> results;
        std::vector<std::uint64_t> exited;
        {
            std::lock_guard lock(hub->mutex);
            results = std::exchange(hub->results, {});
            exited = std::exchange(hub->exited, {});
        }
        for (const auto id : exited) {
            if (auto worker = workers.find(id); worker != workers.end()) {
                worker->second.thread.join();  // it has only its return left to run
                workers.erase(worker);
            }
        }
        bool any = false;
        for (auto& [id, result] : results) {
            if (auto transfer = transfers.find(id); transfer != transfers.end()) {
                finished.push_back({id, std::move(transfer->second.completion), std::move(result)});
                transfers.erase(transfer);
                any = true;
            }
        }
        // The deadline holds even for a worker that cannot see it (one stuck in a name
        // look-up): it is left to end alone and its result is dropped.
        const auto now = Clock::now();
        for (auto it = transfers.begin(); it != transfers.end();) {
            if (it->second.deadline > now) {
                ++it;
                continue;
            }
            Abandon(it->first);
            Fail(it->first, std::move(it->second.completion), HttpTimeoutText(it->second.request));
            it = transfers.erase(it);
            any = true;
        }
        StartWaiting();
        return any;
    }

    void Wait(double seconds) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
        for (const auto& [id, transfer] : transfers) {
            until = std::min(until, transfer.deadline);
        }
        std::unique_lock lock(hub->mutex);
        hub->changed.wait_until(lock, until, [&] { return !hub->results.empty(); });
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {}

// Destruction must neither hang on a stuck transfer nor leave a thread that can touch freed
// memory. Every worker is abandoned, which shuts its socket down: one waiting on the network
// returns at once and is joined (Abandon is repeated in case its connect began after the
// first call). A worker inside getaddrinfo cannot be interrupted; it is detached. All it can
// reach is what it holds by shared_ptr (its control, the hub, its copy of the request);
// once the look-up returns it sees it was abandoned and ends without starting a connection,
// so no TLS, no completion (those stay here and die with the client) and nothing static is
// touched. The engine that owns the client is gone before main returns, so what runs after
// static destruction begins is at most such a look-up, which the process exit ends.
HttpClient::~HttpClient() {
    for (auto& [id, worker] : impl->workers) {
        worker.control->Abandon();
    }
    impl->transfers.clear();
    impl->finished.clear();
    const auto giveUp = Clock::now() + STOP_WAIT;
    while (Clock::now() < giveUp) {
        impl->Collect();
        const bool talking =
            std::any_of(impl->workers.begin(), impl->workers.end(),
                        [](const auto& w) { return !w.second.control->Resolving(); });
        if (!talking) {
            break;
        }
        for (auto& [id, worker] : impl->workers) {
            worker.control->Abandon();
        }
        std::unique_lock lock(impl->hub->mutex);
        impl->hub->changed.wait_for(lock, STOP_RETRY, [&] { return !impl->hub->exited.empty(); });
    }
    for (auto& [id, worker] : impl->workers) {
        worker.thread.detach();
    }
}

HttpClient& HttpClient::Current() {
    Engine& engine = Engine::Current();
    if (auto* client = engine.GetSystem<HttpClient>()) {
        return *client;
    }
    return static_cast<HttpClient&>(engine.AddSystem(std::make_unique<HttpClient>()));
}

HttpTicket HttpClient::Send(HttpRequest request, HttpCompletion completion) {
    const std::uint64_t id = ++impl->lastId;
    if (auto error = CheckHttpRequest(request)) {
        // Reported like any failed transfer, in the next frame.
        impl->Fail(id, std::move(completion), "cannot start the request: " + *error);
        return HttpTicket{id};
    }
    // Bounded so that no setting (a huge one, NaN) can overflow the clock's arithmetic; NaN
    // compares false with everything, so it takes the upper bound explicitly.
    const double seconds = std::isnan(request.timeoutSeconds)
                               ? MAX_TIMEOUT_SECONDS
                               : std::clamp(request.timeoutSeconds, 0.001, MAX_TIMEOUT_SECONDS);
    Transfer transfer;
    transfer.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
    transfer.request = std::move(request);
    transfer.completion = std::move(completion);
    impl->transfers.emplace(id, std::move(transfer));
    impl->StartWaiting();
    return HttpTicket{id};
}

void HttpClient::Cancel(HttpTicket ticket) {
    if (impl->transfers.erase(ticket.id) > 0) {
        impl->Abandon(ticket.id);  // its worker ends on its own and is joined later
    }
    std::erase_if(impl->finished, [&](const Finished& done) { return done.id == ticket.id; });
}

std::size_t HttpClient::InFlight() const {
    return impl->transfers.size();
}

void HttpClient::Pump(double seconds) {
    if (impl->transfers.empty() && impl->workers.empty()) {
        return;
    }
    if (!impl->Collect() && seconds > 0.0 && !impl->transfers.empty()) {
        impl->Wait(seconds);
        impl->Collect();
    }
}

void HttpClient::DeliverCompletions() {
    auto finished = std::exchange(impl->finished, {});
    for (auto& done : finished) {
        if (!done.completion) {
            continue;
        }
        RunGuarded([&] { done.completion(done.result); },
                   [] { return "an HttpClient request's completion"; });
    }
}

void HttpClient::FrameBegin() {
    Pump();
    DeliverCompletions();
}

void HttpClient::FrameEnd() {
    const auto step = std::chrono::duration<double>(Time::UnscaledDeltaTime());
    const auto target = impl->lastFrameEnd + std::chrono::duration_cast<Clock::duration>(step);
    if (paceToRealTime) {
        for (auto now = Clock::now(); now < target && InFlight() > 0; now = Clock::now()) {
            Pump(std::chrono::duration<double>(target - now).count());
        }
    }
    Pump();
    impl->lastFrameEnd = Clock::now();
}

std::string UrlEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace engine
