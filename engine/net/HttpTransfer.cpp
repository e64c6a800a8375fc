/*
 * Carries out one web request on the calling thread, from name look-up to final answer.
 * RunHttpTransfer makes one round per redirect hop: it resolves the host, lets Talk try the
 * addresses in turn, then returns or moves on to the next URL. All hops share a single deadline.
 * HttpTransferControl is the state shared with another thread, guarded by its mutex: the transfer
 * announces its look-ups and lends it a copy of the current socket, and Abandon uses that copy to
 * break off a blocked transfer.
 */
#include "engine/net/HttpTransfer.h"

#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/net/HttpUrl.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Like a browser, a connection that cannot be made in this time is given up even when the
// whole transfer may take longer.
constexpr auto MAX_CONNECT_TIME = std::chrono::seconds(10);
// Bounds how many connection attempts one hop can make.
constexpr std::size_t MAX_ADDRESSES = 4;
constexpr auto TIMEOUT_MARGIN = std::chrono::milliseconds(20);

// Other 3xx answers, such as 304, are not followed and end as a status error.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The numeric addresses of the URL's host, in the resolver's order. Blocks until the
// resolver answers: nothing can interrupt it.
std::vector<std::string> Resolve(const HttpUrl& url, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(url.port);
    const int failure = getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found);
    std::vector<std::string> addresses;
    if (failure != 0) {
        error = "cannot find the host " + url.host + " (" + gai_strerror(failure) + ")";
        return addresses;
    }
    for (const addrinfo* entry = found; entry && addresses.size() < MAX_ADDRESSES;
         entry = entry->ai_next) {
        char text[NI_MAXHOST] = {};
        // The numeric form needs no reverse look-up. Repeated addresses are skipped so that a
        // refused one is not tried twice.
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0,
                        NI_NUMERICHOST) == 0 &&
            std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
            addresses.emplace_back(text);
        }
    }
    freeaddrinfo(found);
    if (addresses.empty()) {
        error = "cannot find the host " + url.host;
    }
    return addresses;
}

// One request and its answer on one connection.
struct Exchange {
    int status = 0;
    std::string location;
    std::string body;
    httplib::Error error = httplib::Error::Success;
    bool tooLong = false;
    bool timedOut = false;
    long verifyResult = X509_V_OK;
};

struct Hop {
    const HttpUrl& url;
    const std::string& method;
    const httplib::Headers& headers;
    const std::string& body;
};

// Makes one attempt at one address and reports the outcome in the Exchange, leaving it to the
// caller to turn that into a result. The socket is lent to the control while the attempt runs and
// taken back before returning.
Exchange Talk(const Hop& hop, const std::string& address, const HttpRequest& request,
              Clock::time_point deadline, HttpTransferControl& control) {
    Exchange exchange;
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
        exchange.timedOut = true;
        return exchange;
    }
    std::unique_ptr<httplib::ClientImpl> client;
    if (hop.url.Secure()) {
        auto secure = std::make_unique<httplib::SSLClient>(hop.url.host, hop.url.port);
        // Checked against the system's certificate store, with the host name.
        secure->enable_server_certificate_verification(true);
        client = std::move(secure);
    } else {
        client = std::make_unique<httplib::ClientImpl>(hop.url.host, hop.url.port);
    }
    // Connects to the address already looked up, so httplib does no look-up of its own, while the
    // host name still serves for the Host header and the certificate check.
    client->set_hostname_addr_map({{hop.url.host, address}});
    client->set_socket_options([&control](socket_t socket) { control.Adopt(socket); });
    // httplib rounds its waits down to milliseconds: a little more makes sure one that runs
    // out is past the deadline, and so reported as the timeout it is.
    const auto wait = left + TIMEOUT_MARGIN;
    // With 30 s left the wait is 30.02 s and connecting is capped at 10 s; with 3 s left both are
    // 3.02 s.
    client->set_connection_timeout(std::min<std::chrono::microseconds>(wait, MAX_CONNECT_TIME));
    client->set_read_timeout(wait);
    client->set_write_timeout(wait);
    client->set_keep_alive(false);
    client->set_follow_location(false);  // followed here, to check each hop's scheme
    client->set_url_encode(false);       // the target goes out as the caller wrote it

    // The read timeout covers a single wait, so a peer that sends a little at a time could outlast
    // the deadline. Asking here at the headers and at each piece of the body ends such a transfer.
    auto stopping = [&] {
        if (Clock::now() >= deadline) {
            exchange.timedOut = true;
        }
        return exchange.timedOut || control.Abandoned();
    };
    httplib::Request out;
    out.method = hop.method;
    out.path = hop.url.target;
    out.headers = hop.headers;
    out.body = hop.body;
    // Runs once the headers are in and before the body. Status and location are stored first, so
    // they survive when the body is refused.
    out.response_handler = [&](const httplib::Response& response) {
        exchange.status = response.status;
        exchange.location = response.get_header_value("Location");
        if (stopping()) {
            return false;
        }
        // A declared length over the limit is refused before any of the body is read.
        if (response.has_header("Content-Length") &&
            response.get_header_value<std::uint64_t>("Content-Length") > request.maxBodyBytes) {
            exchange.tooLong = true;
            return false;
        }
        return true;
    };
    out.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        if (stopping()) {
            return false;
        }
        // Catches answers that declare no length. The body never exceeds the limit, so the
        // subtraction cannot wrap: with a limit of 1048576 and 1048000 bytes held, 576 remain and
        // a piece of 600 is refused whole.
        if (size > request.maxBodyBytes - exchange.body.size()) {
            exchange.tooLong = true;
            return false;
        }
        exchange.body.append(data, size);
        return true;
    };
    httplib::Response answer;
    client->send(out, answer, exchange.error);
    // Has to be read before the client is destroyed below. The cast holds because a secure URL got
    // an SSLClient above.
    if (hop.url.Secure()) {
        exchange.verifyResult =
            static_cast<httplib::SSLClient&>(*client).get_openssl_verify_result();
    }
    // A wait that ran out can surface as a connection, read or write error; past the deadline it
    // counts as a timeout. An exchange that succeeded stays a success even if the deadline has
    // just passed.
    if (exchange.error != httplib::Error::Success && Clock::now() >= deadline) {
        exchange.timedOut = true;
    }
    client.reset();
    // The control holds its own descriptor for the socket, so the connection's last descriptor
    // closes only here.
    control.Release();
    return exchange;
}

// Meant for a failed exchange that neither timed out nor grew too long; the caller handles those
// two first, as httplib reports them only as a cancelled request.
std::string TransportError(const Exchange& exchange, const HttpUrl& url) {
    using httplib::Error;
    switch (exchange.error) {
        case Error::Connection:
            return "cannot connect to " + url.HostAndPort();
        case Error::ConnectionTimeout:
            return "the connection to " + url.HostAndPort() + " timed out";
        case Error::Read:
            return "the connection to " + url.HostAndPort() + " broke off in the answer";
        case Error::Write:
            return "the connection to " + url.HostAndPort() + " broke off in the request";
        case Error::SSLConnection:
            return "the TLS handshake with " + url.HostAndPort() + " failed";
        case Error::SSLLoadingCerts:
            return "cannot load the system's TLS certificates";
        case Error::SSLServerVerification:
            if (exchange.verifyResult != X509_V_OK) {
                return "the TLS certificate of " + url.host + " is not trusted (" +
                       X509_verify_cert_error_string(exchange.verifyResult) + ")";
            }
            return "the TLS certificate of " + url.host + " is not made out to that name";
        case Error::Compression:
            return "cannot decompress the answer from " + url.HostAndPort();
        default:
            return "the request to " + url.Text() + " failed (" +
                   httplib::to_string(exchange.error) + ")";
    }
}

std::optional<httplib::Headers> ParseHeaders(const std::vector<std::string>& lines,
                                             std::string& error) {
    httplib::Headers headers;
    for (const auto& line : lines) {
        const auto colon = line.find(':');
        // Rejects an empty name, a missing colon, characters that would break the line, and a
        // blank before the colon: "Accept : x" has its blank at 6 and its colon at 7. The view's
        // explicit length of 3 keeps the NUL in the set.
        const bool broken =
            colon == 0 || colon == std::string::npos ||
            line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos ||
            line.find_first_of(" \t") < colon;
        if (broken) {
            error = "malformed request header \"" + line + "\"";
            return std::nullopt;
        }
        std::string value = line.substr(colon + 1);
        // For a value of blanks only the search gives npos, and the erase leaves an empty value.
        value.erase(0, value.find_first_not_of(" \t"));
        headers.emplace(line.substr(0, colon), std::move(value));
    }
    // httplib compares header names without regard to case, so a caller's "user-agent" also
    // counts.
    if (!headers.count("User-Agent")) {
        headers.emplace("User-Agent", "Piecewise");
    }
    return headers;
}

}  // namespace

std::string HttpTimeoutText(const HttpRequest& request) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3g", request.timeoutSeconds);
    return "the request to " + request.url + " timed out after " + seconds + " s";
}

// Returns the first problem found, or none when the request can be started. It uses the same
// parsers as RunHttpTransfer, so a malformed request is caught before a worker is spent on it.
std::optional<std::string> CheckHttpRequest(const HttpRequest& request) {
    std::string error;
    if (request.method != "GET" && request.method != "POST") {
        return "the method " + request.method + " is not supported (only GET and POST)";
    }
    if (!ParseHttpUrl(request.url, error) || !ParseHeaders(request.headers, error)) {
        return error;
    }
    return std::nullopt;
}

HttpTransferControl::~HttpTransferControl() {
    Release();
}

// May be called from another thread, and more than once. The flag stays set for good. Shutting the
// socket down wakes a transfer blocked on it without closing the descriptor that httplib still
// owns.
void HttpTransferControl::Abandon() {
    std::lock_guard lock(mutex);
    abandoned = true;
    if (socketCopy >= 0) {
        ::shutdown(socketCopy, SHUT_RDWR);
    }
}

bool HttpTransferControl::Resolving() const {
    std::lock_guard lock(mutex);
    return resolving;
}

bool HttpTransferControl::Abandoned() const {
    std::lock_guard lock(mutex);
    return abandoned;
}

// Tests the flag and announces the look-up under one lock, so an Abandon comes either before it,
// and no look-up starts, or after it, and EndResolving reports it.
bool HttpTransferControl::BeginResolving() {
    std::lock_guard lock(mutex);
    resolving = !abandoned;
    return !abandoned;
}

bool HttpTransferControl::EndResolving() {
    std::lock_guard lock(mutex);
    resolving = false;
    return !abandoned;
}

// Keeps a duplicate, which remains valid to shut down whatever httplib does with its own
// descriptor. The copy from an earlier address or hop is closed first; if duplicating fails, the
// negative value means there is no socket.
void HttpTransferControl::Adopt(int socket) {
    std::lock_guard lock(mutex);
    if (socketCopy >= 0) {
        ::close(socketCopy);
    }
    socketCopy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    // An Abandon that came earlier had no copy of this socket, so the shutdown is requested here.
    if (abandoned && socketCopy >= 0) {
        ::shutdown(socketCopy, SHUT_RDWR);
    }
}

void HttpTransferControl::Release() {
    std::lock_guard lock(mutex);
    if (socketCopy >= 0) {
        ::close(socketCopy);
        // Marks the copy as gone, so a second Release, such as the destructor's, closes nothing.
        socketCopy = -1;
    }
}

HttpResult RunHttpTransfer(const HttpRequest& request, Clock::time_point deadline,
                           HttpTransferControl& control) {
    HttpResult result;
    auto url = ParseHttpUrl(request.url, result.error);
    auto headers = ParseHeaders(request.headers, result.error);
    if (!url || !headers) {
        return result;
    }
    std::string method = request.method;
    std::string body = method == "POST" ? request.body : std::string();
    for (long redirects = 0;; ++redirects) {
        if (!control.BeginResolving()) {
            // An abandoned transfer returns without an error text; its worker discards the result.
            return result;
        }
        const auto addresses = Resolve(*url, result.error);
        if (!control.EndResolving()) {
            return result;
        }
        // The look-up cannot be interrupted, so it may end past the deadline. Checking this before
        // the empty list reports a late failure as a timeout.
        if (Clock::now() >= deadline) {
            result.error = HttpTimeoutText(request);
            return result;
        }
        if (addresses.empty()) {
            return result;
        }
        Exchange exchange;
        for (const auto& address : addresses) {
            exchange = Talk(Hop{*url, method, *headers, body}, address, request, deadline, control);
            // Another address of the host is tried only when this one refused to connect.
            if (exchange.error != httplib::Error::Connection || exchange.timedOut) {
                break;
            }
        }
        // Kept for failures too, so a caller can read the body of a 404 answer.
        result.status = exchange.status;
        result.body = std::move(exchange.body);
        if (exchange.tooLong) {
            result.error =
                "the answer is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
            return result;
        }
        if (exchange.timedOut) {
            result.error = HttpTimeoutText(request);
            return result;
        }
        if (exchange.error != httplib::Error::Success) {
            result.error = TransportError(exchange, *url);
            return result;
        }
        // With maxRedirects at 0 nothing is followed and a 302 ends below as a status error. With
        // 3, three redirects are followed and a fourth is the error.
        if (IsRedirect(exchange.status) && request.maxRedirects > 0) {
            if (redirects >= request.maxRedirects) {
                result.error = "more than " + std::to_string(request.maxRedirects) +
                               " redirects, the last from " + url->Text();
                return result;
            }
            // The location is resolved against the URL that sent it, not the one first asked for.
            auto next = ResolveLocation(*url, exchange.location, result.error);
            if (!next) {
                result.error += " (from " + url->Text() + ")";
                return result;
            }
            url = std::move(next);
            // As browsers do: only 307 and 308 repeat a POST; the others fetch the new place.
            if (exchange.status != 307 && exchange.status != 308 && method != "GET") {
                method = "GET";
                body.clear();
                headers->erase("Content-Type");
            }
            continue;
        }
        if (exchange.status < 200 || exchange.status > 299) {
            result.error = "HTTP status " + std::to_string(exchange.status);
            return result;
        }
        result.ok = true;
        return result;
    }
}

}  // namespace engine
