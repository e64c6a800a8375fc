// HttpClient in the browser: each transfer is one request through emscripten's fetch API (the
// page's XMLHttpRequest), with no thread. The browser calls back on the main thread between
// frames; finished transfers wait in the completion queue for the start of a frame, as on the
// desktop.
//
// What the browser decides for us: it follows redirects itself (http and https only, its own
// limit rather than the request's maxRedirects) and refuses a cross-origin answer that does
// not allow this page (CORS); a header it forbids a page to set (User-Agent) is not sent.
// What stays ours: the checks of the request and its address (no credentials in it), the
// deadline, and the body cap, which ends a transfer as soon as the answer grows past it.

#include <emscripten/em_js.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// emscripten 3.1.6 closes a fetch without aborting its request, whose late callbacks would
// then write into the freed fetch: stop the request first.
EM_JS(void, pw_abort_fetch_request, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) {
        xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
        xhr.abort();
    }
});

bool IsForbiddenInPage(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "user-agent" || lower == "content-length" || lower == "host" ||
           lower == "connection";
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        Impl* owner = nullptr;
        std::uint64_t id = 0;
        HttpRequest request;
        HttpCompletion completion;
        Clock::time_point deadline;
        emscripten_fetch_t* fetch = nullptr;
        // What the fetch attributes point at while it runs.
        std::string url;
        std::vector<std::string> headerText;
        std::vector<const char*> headerPointers;
        std::string body;
    };

    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    HttpCompletionQueue finished;
    std::uint64_t lastId = 0;

    ~Impl() {
        for (auto& [id, transfer] : transfers) {
            Detach(*transfer);
        }
    }

    // Aborts the browser's request; its callbacks no longer reach the transfer.
    static void Detach(Transfer& transfer) {
        if (emscripten_fetch_t* fetch = std::exchange(transfer.fetch, nullptr)) {
            fetch->userData = nullptr;
            pw_abort_fetch_request(fetch->id);
            emscripten_fetch_close(fetch);
        }
    }

    void Finish(Transfer& transfer, HttpResult result) {
        const std::uint64_t id = transfer.id;
        auto it = transfers.find(id);
        if (it == transfers.end()) {
            return;
        }
        std::unique_ptr<Transfer> done = std::move(it->second);
        transfers.erase(it);
        Detach(*done);
        finished.Push(id, std::move(done->completion), std::move(result));
    }

    void Fail(Transfer& transfer, std::string error, int status = 0) {
        HttpResult result;
        result.status = status;
        result.error = std::move(error);
        Finish(transfer, std::move(result));
    }

    bool Start(Transfer& transfer, const HttpHop& hop) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, hop.method.c_str(), sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        const double seconds =
            std::chrono::duration<double>(transfer.deadline - Clock::now()).count();
        attr.timeoutMSecs = static_cast<unsigned>(std::clamp(seconds * 1000.0, 1.0, 4.0e9));
        for (const auto& [name, value] : hop.headers) {
            if (!IsForbiddenInPage(name)) {
                transfer.headerText.push_back(name);
                transfer.headerText.push_back(value);
            }
        }
        for (const auto& text : transfer.headerText) {
            transfer.headerPointers.push_back(text.c_str());
        }
        transfer.headerPointers.push_back(nullptr);
        attr.requestHeaders = transfer.headerPointers.data();
        transfer.body = hop.body;
        if (!transfer.body.empty()) {
            attr.requestData = transfer.body.data();
            attr.requestDataSize = transfer.body.size();
        }
        attr.userData = &transfer;
        attr.onsuccess = &Impl::Done;
        attr.onerror = &Impl::Done;
        attr.onprogress = &Impl::Progress;
        transfer.url = hop.url.Text();
        const std::uint64_t id = transfer.id;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, transfer.url.c_str());
        // A request the browser refuses at once has called back (and finished) already.
        auto it = transfers.find(id);
        if (it == transfers.end()) {
            if (fetch != nullptr) {
                fetch->userData = nullptr;
                pw_abort_fetch_request(fetch->id);
                emscripten_fetch_close(fetch);
            }
            return true;
        }
        it->second->fetch = fetch;
        return fetch != nullptr;
    }

    static void Done(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer == nullptr) {
            return;  // cancelled: the close that aborted it calls back here
        }
        const HttpRequest& request = transfer->request;
        const int status = fetch->status;
        if (status == 0 || status == 0xFFFF) {
            // No answer: the network, the browser's refusal (CORS) or the deadline.
            const bool late = Clock::now() >= transfer->deadline - std::chrono::milliseconds(50);
            transfer->owner->Fail(*transfer, late ? HttpTimeoutText(request)
                                                  : "the request to " + request.url +
                                                        " failed (no answer, or the browser "
                                                        "refused it)");
            return;
        }
        const auto bytes = static_cast<std::size_t>(fetch->numBytes);
        if (bytes > request.maxBodyBytes) {
            transfer->owner->Fail(*transfer, HttpTooLongText(request), status);
            return;
        }
        transfer->owner->Finish(*transfer, HttpAnswer(status, std::string(fetch->data, bytes)));
    }

    static void Progress(emscripten_fetch_t* fetch) {
        auto* transfer = static_cast<Transfer*>(fetch->userData);
        if (transfer == nullptr) {
            return;
        }
        const std::size_t cap = transfer->request.maxBodyBytes;
        // dataOffset is what has arrived so far; totalBytes what the answer announced.
        if (fetch->dataOffset > cap || fetch->totalBytes > cap) {
            transfer->owner->Fail(*transfer, HttpTooLongText(transfer->request), fetch->status);
        }
    }

    // The browser's own timeout ends a late transfer; this is the backstop.
    void EnforceDeadlines() {
        const auto now = Clock::now();
        std::vector<Transfer*> late;
        for (auto& [id, transfer] : transfers) {
            if (now > transfer->deadline + std::chrono::milliseconds(250)) {
                late.push_back(transfer.get());
            }
        }
        for (Transfer* transfer : late) {
            Fail(*transfer, HttpTimeoutText(transfer->request));
        }
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() = default;

HttpTicket HttpClient::Send(HttpRequest request, HttpCompletion completion) {
    const std::uint64_t id = ++impl->lastId;
    if (auto error = CheckHttpRequest(request)) {
        // Reported like any failed transfer, in the next frame.
        impl->finished.Fail(id, std::move(completion), "cannot start the request: " + *error);
        return HttpTicket{id};
    }
    std::string problem;
    const auto hop = FirstHttpHop(request, problem);
    if (!hop) {
        impl->finished.Fail(id, std::move(completion), "cannot start the request: " + problem);
        return HttpTicket{id};
    }
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->owner = impl.get();
    transfer->id = id;
    transfer->deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(HttpTimeoutSeconds(request)));
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    Impl::Transfer& added = *impl->transfers.emplace(id, std::move(transfer)).first->second;
    if (!impl->Start(added, *hop)) {
        impl->Fail(added, "cannot start the request to " + added.request.url);
    }
    return HttpTicket{id};
}

void HttpClient::Cancel(HttpTicket ticket) {
    if (auto it = impl->transfers.find(ticket.id); it != impl->transfers.end()) {
        Impl::Detach(*it->second);
        impl->transfers.erase(it);
    }
    impl->finished.Drop(ticket.id);
}

std::size_t HttpClient::InFlight() const {
    return impl->transfers.size();
}

// The page cannot wait: answers arrive between frames, whatever `seconds` asks.
void HttpClient::Pump(double) {
    impl->EnforceDeadlines();
}

void HttpClient::DeliverCompletions() {
    impl->finished.Deliver();
}

void HttpClient::FrameBegin() {
    Pump();
    DeliverCompletions();
}

void HttpClient::FrameEnd() {}

}  // namespace engine
