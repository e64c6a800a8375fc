#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/CallbackGuard.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long MAX_CONNECT_MILLISECONDS = 10000;
constexpr const char* PROTOCOLS = "http,https";

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpCompletion completion;
    std::string body;
    bool tooLong = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    ~Transfer() {
        if (headers) {
            curl_slist_free_all(headers);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
    }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.request.maxBodyBytes) {
        transfer.tooLong = true;
        return 0;  // aborts the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

struct Finished {
    std::uint64_t id = 0;
    HttpCompletion completion;
    HttpResult result;
};

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    std::vector<Finished> finished;
    std::uint64_t lastId = 0;
    Clock::time_point lastFrameEnd = Clock::now();

    bool Configure(Transfer& transfer) {
        CURL* easy = transfer.easy;
        const HttpRequest& request = transfer.request;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) {
            ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK;
        };
        set(CURLOPT_URL, request.url.c_str());
        set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
        set(CURLOPT_ERRORBUFFER, transfer.errorText.data());
        set(CURLOPT_WRITEFUNCTION, &WriteBody);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_PROTOCOLS_STR, PROTOCOLS);
        set(CURLOPT_REDIR_PROTOCOLS_STR, PROTOCOLS);
        set(CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
        set(CURLOPT_MAXREDIRS, std::max(0L, request.maxRedirects));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        const long timeout = static_cast<long>(std::max(0.001, request.timeoutSeconds) * 1000.0);
        set(CURLOPT_TIMEOUT_MS, timeout);
        set(CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, MAX_CONNECT_MILLISECONDS));
        set(CURLOPT_USERAGENT, "Piecewise");
#if LIBCURL_VERSION_NUM >= 0x075700
        // An abandoned request must not hold the game up while its name is still resolving.
        set(CURLOPT_QUICK_EXIT, 1L);
#endif
        for (const auto& header : request.headers) {
            transfer.headers = curl_slist_append(transfer.headers, header.c_str());
        }
        if (transfer.headers) {
            set(CURLOPT_HTTPHEADER, transfer.headers);
        }
        if (request.method == "POST") {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            set(CURLOPT_POSTFIELDS, request.body.c_str());
        } else if (request.method != "GET") {
            return false;
        }
        return ok;
    }

    void Collect() {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            void* user = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
            auto* transfer = static_cast<Transfer*>(user);
            HttpResult result;
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            result.status = static_cast<int>(status);
            const CURLcode code = message->data.result;
            if (code != CURLE_OK) {
                if (transfer->tooLong || code == CURLE_FILESIZE_EXCEEDED) {
                    result.error = "the answer is longer than " +
                                   std::to_string(transfer->request.maxBodyBytes) + " bytes";
                } else if (transfer->errorText[0] != '\0') {
                    result.error = transfer->errorText.data();
                } else {
                    result.error = curl_easy_strerror(code);
                }
            } else if (status < 200 || status > 299) {
                result.error = "HTTP status " + std::to_string(status);
            } else {
                result.ok = true;
            }
            result.body = std::move(transfer->body);
            curl_multi_remove_handle(multi, message->easy_handle);
            auto node = transfers.extract(transfer->id);
            finished.push_back({transfer->id, std::move(transfer->completion), std::move(result)});
        }
    }
};

HttpClient::HttpClient() : impl(std::make_unique<Impl>()) {
    GlobalInit();
    impl->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : impl->transfers) {
        curl_multi_remove_handle(impl->multi, transfer->easy);
    }
    impl->transfers.clear();
    if (impl->multi) {
        curl_multi_cleanup(impl->multi);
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
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++impl->lastId;
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    transfer->easy = curl_easy_init();
    const std::uint64_t id = transfer->id;
    if (!impl->multi || !transfer->easy || !impl->Configure(*transfer) ||
        curl_multi_add_handle(impl->multi, transfer->easy) != CURLM_OK) {
        // Reported like any failed transfer, in the next frame.
        HttpResult result;
        result.error = "cannot start the request to " + transfer->request.url;
        impl->finished.push_back({id, std::move(transfer->completion), std::move(result)});
        return HttpTicket{id};
    }
    impl->transfers.emplace(id, std::move(transfer));
    return HttpTicket{id};
}

void HttpClient::Cancel(HttpTicket ticket) {
    if (auto found = impl->transfers.find(ticket.id); found != impl->transfers.end()) {
        curl_multi_remove_handle(impl->multi, found->second->easy);
        impl->transfers.erase(found);
    }
    std::erase_if(impl->finished, [&](const Finished& done) { return done.id == ticket.id; });
}

std::size_t HttpClient::InFlight() const {
    return impl->transfers.size();
}

void HttpClient::Pump(double seconds) {
    if (!impl->multi || impl->transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(impl->multi, &running);
    impl->Collect();
    if (seconds > 0.0 && !impl->transfers.empty()) {
        const int milliseconds = static_cast<int>(seconds * 1000.0);
        curl_multi_poll(impl->multi, nullptr, 0, std::max(1, milliseconds), nullptr);
        curl_multi_perform(impl->multi, &running);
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
