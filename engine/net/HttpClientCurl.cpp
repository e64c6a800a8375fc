// The desktop backend: libcurl's multi interface, driven from the frame on the main thread.
// curl keeps the connections alive between requests, resolves names without blocking,
// reads the usual proxy variables (http_proxy, https_proxy, no_proxy) and keeps the loaded
// certificate store for the next TLS handshake.
//
// The library is opened on a thread of its own (CurlLibrary.h) once a request waits for it and
// the first frame is out (or a pump waits for the transfers); a client that sends nothing
// loads nothing. The load holds the process's loader locks, so a thread made or a library
// opened on the main thread meanwhile waits for it, and its page faults slow the main
// thread's: overlapping the start or the first frame, it made the first picture later than
// linking the library did. Requests wait in the client meanwhile (their deadlines running)
// and start in the first frame after the load: the frame never waits for it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// The game sends a few requests at a time; curl queues more until a connection is free.
constexpr long MAX_CONNECTIONS = 4;
// Like a browser, a connection that cannot be made in this time is given up even when the
// whole transfer may take longer.
constexpr long MAX_CONNECT_MS = 10'000;
// How far behind the real clock a paced game may be before it lets the lag go rather than
// race to make it up.
constexpr auto MAX_CATCH_UP = std::chrono::milliseconds(250);
// The loaded certificate store is kept this long for later handshakes.
constexpr long CA_CACHE_SECONDS = 24 * 3600;

// Each handle is freed through the functions of the library that made it.
struct EasyCleanup {
    const CurlApi* curl = nullptr;
    void operator()(CURL* easy) const { curl->easyCleanup(easy); }
};
struct ListCleanup {
    const CurlApi* curl = nullptr;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};
struct MultiCleanup {
    const CurlApi* curl = nullptr;
    void operator()(CURLM* multi) const { curl->multiCleanup(multi); }
};
struct ShareCleanup {
    const CurlApi* curl = nullptr;
    void operator()(CURLSH* share) const { curl->shareCleanup(share); }
};

// Once per process, before the first handle; curl's global state is never torn down, since
// OpenSSL may still serve others at exit.
bool CurlReady(const CurlApi& curl) {
    static const bool ready = curl.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

long MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration<double, std::milli>(deadline - Clock::now()).count();
    return static_cast<long>(std::clamp(std::ceil(left), 1.0, 1e9));
}

struct Transfer {
    explicit Transfer(const CurlApi& curl)
        : easy(nullptr, {&curl}), headerLines(nullptr, {&curl}) {}

    std::uint64_t id = 0;
    HttpRequest request;
    HttpCompletion completion;
    Clock::time_point deadline;
    HttpHop hop;
    std::unique_ptr<CURL, EasyCleanup> easy;
    std::unique_ptr<curl_slist, ListCleanup> headerLines;
    std::string body;
    bool tooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (!AppendCapped(transfer.body, {data, bytes}, transfer.request.maxBodyBytes)) {
        transfer.tooLong = true;
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

std::string Detail(const CurlApi& curl, const Transfer& transfer, CURLcode code) {
    return transfer.errorText[0] ? transfer.errorText : curl.easyStrerror(code);
}

std::string TransportError(const CurlApi& curl, const Transfer& transfer, CURLcode code) {
    const HttpUrl& url = transfer.hop.url;
    const std::string detail = " (" + Detail(curl, transfer, code) + ")";
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return "cannot find the host " + url.host + detail;
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "cannot find the proxy for " + url.Text() + detail;
        case CURLE_COULDNT_CONNECT:
            return "cannot connect to " + url.HostAndPort() + detail;
        case CURLE_SEND_ERROR:
            return "the connection to " + url.HostAndPort() + " broke off in the request" + detail;
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
            return "the connection to " + url.HostAndPort() + " broke off in the answer" + detail;
        case CURLE_SSL_CONNECT_ERROR:
            return "the TLS handshake with " + url.HostAndPort() + " failed" + detail;
        case CURLE_SSL_CACERT_BADFILE:
            return "cannot load the trusted TLS certificates" + detail;
        case CURLE_PEER_FAILED_VERIFICATION: {
            // curl checks the name itself once OpenSSL has accepted the chain.
            if (detail.find("target host name") != std::string::npos) {
                return "the TLS certificate of " + url.host + " is not made out to that name" +
                       detail;
            }
            return "the TLS certificate of " + url.host + " is not trusted" + detail;
        }
        default:
            return "the request to " + url.Text() + " failed" + detail;
    }
}

}  // namespace

struct HttpClient::Impl {
    // Declared first, destroyed last: the transfers' handles go before what they use. The
    // functions are copied from the loaded library at the first request.
    CurlApi curl;
    std::unique_ptr<CURLSH, ShareCleanup> share{nullptr, {&curl}};
    std::unique_ptr<CURLM, MultiCleanup> multi{nullptr, {&curl}};
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;  // in flight, by id
    std::vector<std::uint64_t> waiting;  // transfers not started: the library is loading
    int pumpsWaiting = 0;  // pumps that found a request waiting and did not start the load
    HttpCompletionQueue finished;
    std::uint64_t lastId = 0;
    Clock::time_point paceMark = Clock::now();  // the real time the game's time matches
    std::string caFile;                         // SSL_CERT_FILE, read once
    std::string setupError;

    Impl() {
        if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) {
            caFile = file;
        }
    }

    ~Impl() {
        for (auto& [id, transfer] : transfers) {
            Detach(*transfer);
        }
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    enum class Setup { Ready, Loading, Failed };

    // The library and the client's handles, made once the library is loaded (`startLoad`
    // starts the load where nobody has); Failed with `setupError` set when they cannot be,
    // and then every request fails with it.
    Setup Prepare(bool startLoad) {
        if (multi) {
            return Setup::Ready;
        }
        if (!setupError.empty()) {
            return Setup::Failed;
        }
        CurlLoader& loader = ProcessCurl();
        if (!loader.Done()) {
            if (startLoad) {
                loader.Prefetch();
            }
            return Setup::Loading;
        }
        const CurlLibrary& library = loader.Use();
        if (!library.api) {
            setupError = library.error;
            return Setup::Failed;
        }
        curl = *library.api;
        if (CurlReady(curl)) {
            share.reset(curl.shareInit());
            multi.reset(curl.multiInit());
        }
        if (!multi || !share) {
            multi.reset();
            share.reset();
            setupError = "libcurl cannot be started";
            return Setup::Failed;
        }
        curl.multiSetopt(multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, MAX_CONNECTIONS);
        // Names and TLS sessions learnt by one transfer serve the next (one thread: no locks).
        curl.shareSetopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl.shareSetopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        return Setup::Ready;
    }

    // Starts the transfers that waited for the library once it is there.
    void StartWaiting(bool startLoad) {
        if (waiting.empty()) {
            return;
        }
        const Setup setup = Prepare(startLoad);
        if (setup == Setup::Loading) {
            return;
        }
        for (const std::uint64_t id : std::exchange(waiting, {})) {
            const auto it = transfers.find(id);
            if (it == transfers.end()) {
                continue;
            }
            Transfer& transfer = *it->second;
            std::string error;
            if (setup == Setup::Failed) {
                Fail(transfer, "cannot start the request: " + setupError);
            } else if (!Start(transfer, error)) {
                Fail(transfer, std::move(error));
            }
        }
    }

    void Detach(Transfer& transfer) {
        if (transfer.easy) {
            curl.multiRemoveHandle(multi.get(), transfer.easy.get());
            transfer.easy.reset();
        }
    }

    // Sets up and adds the transfer's current hop; false with `error` set when it cannot.
    bool Start(Transfer& transfer, std::string& error) {
        Detach(transfer);
        transfer.easy.reset(curl.easyInit());
        CURL* easy = transfer.easy.get();
        if (!easy) {
            error = "cannot start the request to " + transfer.request.url;
            return false;
        }
        transfer.body.clear();
        transfer.tooLong = false;
        transfer.errorText[0] = '\0';
        curl_slist* lines = nullptr;
        auto add = [&](const std::string& line) {
            curl_slist* longer = curl.slistAppend(lines, line.c_str());
            if (!longer) {
                curl.slistFreeAll(lines);
            }
            lines = longer;
            return longer != nullptr;
        };
        bool listed = true;
        for (const auto& [name, value] : transfer.hop.headers) {
            listed = listed && add(name + ": " + value);
        }
        // Without this curl would hold back a larger body until the server asks for it.
        listed = listed && add("Expect:");
        if (!listed) {
            error = "cannot start the request to " + transfer.request.url + " (out of memory)";
            return false;
        }
        transfer.headerLines.reset(lines);

        const HttpHop& hop = transfer.hop;
        const long left = MillisecondsUntil(transfer.deadline);
        curl.easySetopt(easy, CURLOPT_PRIVATE, &transfer);
        curl.easySetopt(easy, CURLOPT_SHARE, share.get());
        curl.easySetopt(easy, CURLOPT_URL, hop.url.Text().c_str());
        // The target goes out as the caller wrote it.
        curl.easySetopt(easy, CURLOPT_PATH_AS_IS, 1L);
        curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, each hop checked by NextHttpHop.
        curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl.easySetopt(easy, CURLOPT_HTTPHEADER, transfer.headerLines.get());
        curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, left);
        curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(left, MAX_CONNECT_MS));
        curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // The trusted certificates come from one bundle file (the system's, or SSL_CERT_FILE):
        // curl keeps a store loaded from a file for the next handshakes, not one that also
        // looks in a folder (Debian's libcurl adds /etc/ssl/certs, the same certificates).
        curl.easySetopt(easy, CURLOPT_CAPATH, nullptr);
        curl.easySetopt(easy, CURLOPT_CA_CACHE_TIMEOUT, CA_CACHE_SECONDS);
        if (!caFile.empty()) {
            curl.easySetopt(easy, CURLOPT_CAINFO, caFile.c_str());
        }
        // A transfer dropped while its name is being looked up leaves the look-up to end on
        // its own instead of waiting for it.
        curl.easySetopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
        curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, Receive);
        curl.easySetopt(easy, CURLOPT_WRITEDATA, &transfer);
        // An announced length past the limit ends the transfer before the body comes.
        curl.easySetopt(
            easy, CURLOPT_MAXFILESIZE_LARGE,
            static_cast<curl_off_t>(std::min<std::uintmax_t>(
                transfer.request.maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
        if (hop.method == "POST") {
            curl.easySetopt(easy, CURLOPT_POST, 1L);
            curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                            static_cast<curl_off_t>(hop.body.size()));
            curl.easySetopt(easy, CURLOPT_COPYPOSTFIELDS, hop.body.c_str());
        } else {
            curl.easySetopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (curl.multiAddHandle(multi.get(), easy) != CURLM_OK) {
            error = "cannot start the request to " + transfer.request.url;
            transfer.easy.reset();
            return false;
        }
        return true;
    }

    void Complete(Transfer& transfer, HttpResult result) {
        const std::uint64_t id = transfer.id;
        Detach(transfer);
        std::erase(waiting, id);
        finished.Push(id, std::move(transfer.completion), std::move(result));
        transfers.erase(id);
    }

    void Fail(Transfer& transfer, std::string error, int status = 0) {
        HttpResult result;
        result.status = status;
        result.error = std::move(error);
        Complete(transfer, std::move(result));
    }

    // One hop ended with `code`: the result, or the next hop.
    void Ended(Transfer& transfer, CURLcode code) {
        long status = 0;
        curl.easyGetinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        if (transfer.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
            Fail(transfer, HttpTooLongText(transfer.request), static_cast<int>(status));
            return;
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            Fail(transfer, HttpTimeoutText(transfer.request), static_cast<int>(status));
            return;
        }
        if (code != CURLE_OK) {
            Fail(transfer, TransportError(curl, transfer, code), static_cast<int>(status));
            return;
        }
        std::string location;
        curl_header* header = nullptr;
        if (curl.easyHeader(transfer.easy.get(), "Location", 0, CURLH_HEADER, -1, &header) ==
            CURLHE_OK) {
            location = header->value;
        }
        std::string error;
        switch (NextHttpHop(transfer.hop, transfer.request, static_cast<int>(status), location,
                            error)) {
            case HttpNext::Final:
                Complete(transfer, HttpAnswer(static_cast<int>(status), std::move(transfer.body)));
                return;
            case HttpNext::Refused:
                Fail(transfer, std::move(error), static_cast<int>(status));
                return;
            case HttpNext::Follow:
                if (!Start(transfer, error)) {
                    Fail(transfer, std::move(error));
                }
                return;
        }
    }

    // Moves every transfer on without waiting; true when one finished.
    bool Collect(bool startLoad) {
        if (transfers.empty()) {
            return false;
        }
        const std::size_t before = transfers.size();
        StartWaiting(startLoad);
        int running = 0;
        if (multi) {
            curl.multiPerform(multi.get(), &running);
        }
        int queued = 0;
        while (CURLMsg* message = multi ? curl.multiInfoRead(multi.get(), &queued) : nullptr) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            char* owner = nullptr;
            curl.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            const CURLcode code = message->data.result;
            if (auto* transfer = reinterpret_cast<Transfer*>(owner)) {
                Ended(*transfer, code);
            }
        }
        // Our deadline holds even where curl's own timer has not fired yet.
        const auto now = Clock::now();
        for (auto it = transfers.begin(); it != transfers.end();) {
            Transfer& transfer = *(it++)->second;
            if (transfer.deadline <= now) {
                Fail(transfer, HttpTimeoutText(transfer.request));
            }
        }
        return transfers.size() < before;
    }

    void Wait(double seconds) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
        for (const auto& [id, transfer] : transfers) {
            until = std::min(until, transfer->deadline);
        }
        if (!waiting.empty()) {
            // Nothing is on the wire yet: the wait is for the library.
            ProcessCurl().WaitFor(std::chrono::duration<double>(until - Clock::now()).count());
            return;
        }
        // Whole milliseconds, rounded down: a paced frame must not wait past its mark (a
        // millisecond too many each frame adds up to seconds of lag). The part of a
        // millisecond that is left is slept, not polled in a loop.
        const auto ms = std::chrono::floor<std::chrono::milliseconds>(until - Clock::now());
        if (ms.count() <= 0) {
            std::this_thread::sleep_until(until);
            return;
        }
        // curl shortens the wait to its own next timer.
        curl.multiPoll(multi.get(), nullptr, 0,
                       static_cast<int>(std::min<std::int64_t>(ms.count(), 1 << 30)), nullptr);
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {}

// Dropping every handle closes its connection at once; a name look-up still running is left
// to end on its own (it holds nothing of ours).
HttpClient::~HttpClient() = default;

HttpTicket HttpClient::Send(HttpRequest request, HttpCompletion completion) {
    const std::uint64_t id = ++impl->lastId;
    if (tap && tap->Take(id, request, completion)) {
        return HttpTicket{id};
    }
    auto error = CheckHttpRequest(request);
    const Impl::Setup setup = error ? Impl::Setup::Failed : impl->Prepare(false);
    if (!error && setup == Impl::Setup::Failed) {
        error = impl->setupError;
    }
    if (error) {
        // Reported like any failed transfer, in the next frame.
        impl->finished.Fail(id, std::move(completion), "cannot start the request: " + *error);
        return HttpTicket{id};
    }
    auto transfer = std::make_unique<Transfer>(impl->curl);
    transfer->id = id;
    transfer->deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(HttpTimeoutSeconds(request)));
    std::string problem;
    transfer->hop = *FirstHttpHop(request, problem);  // checked above
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    Transfer& added = *impl->transfers.emplace(id, std::move(transfer)).first->second;
    if (setup == Impl::Setup::Loading) {
        impl->waiting.push_back(id);
    } else if (!impl->Start(added, problem)) {
        impl->Fail(added, std::move(problem));
    }
    return HttpTicket{id};
}

void HttpClient::Cancel(HttpTicket ticket) {
    if (tap) {
        tap->Cancelled(ticket.id);
    }
    if (auto it = impl->transfers.find(ticket.id); it != impl->transfers.end()) {
        impl->Detach(*it->second);
        impl->transfers.erase(it);
        std::erase(impl->waiting, ticket.id);
    }
    impl->finished.Drop(ticket.id);
}

std::size_t HttpClient::InFlight() const {
    return impl->transfers.size();
}

void HttpClient::Pump(double seconds) {
    // The library loads for a pump that may wait, or for the second pump that finds a request
    // waiting for it: in the engine the second frame's start, so the first frame is out first.
    const bool startLoad = !impl->waiting.empty() && (seconds > 0.0 || ++impl->pumpsWaiting >= 2);
    if (!impl->Collect(startLoad) && seconds > 0.0 && !impl->transfers.empty()) {
        impl->Wait(seconds);
        impl->Collect(startLoad);
    }
}

void HttpClient::DeliverCompletions() {
    if (tap) {
        tap->Deliver();
    }
    impl->finished.Deliver(tap);
}

void HttpClient::FrameBegin() {
    Pump();
    DeliverCompletions();
}

void HttpClient::FrameEnd() {
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(Time::UnscaledDeltaTime()));
    const bool pacing = paceToRealTime && InFlight() > 0;
    if (pacing) {
        // Measured from the real time that matches the game's, not from the last frame's
        // end: a frame that ends late (a slow frame, a late wake-up on a busy machine) is made
        // up by the next ones waiting less, so the lag does not add up frame after frame.
        const auto target = impl->paceMark + step;
        for (auto now = Clock::now(); now < target && InFlight() > 0; now = Clock::now()) {
            Pump(std::chrono::duration<double>(target - now).count());
        }
        impl->paceMark = std::max(target, Clock::now() - MAX_CATCH_UP);
    }
    impl->Collect(false);  // before the frame is shown: not the pump that starts the load
    if (!pacing) {
        impl->paceMark = Clock::now();
    }
}

}  // namespace engine
