#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine_net/LocalServer.h"
#include "engine_net/TlsFixture.h"
#include "support/HttpWait.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::HttpResult;

constexpr std::size_t LIMIT = 64 * 1024;

engine::HttpRequest Get(std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    return request;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Streams `total` bytes (forever when negative) in chunks of `chunk`, `pause` seconds apart.
void StreamChunks(net_test::LocalServer& server, httplib::Response& response, long total,
                  std::size_t chunk, double pause) {
    response.set_chunked_content_provider(
        "text/plain", [&server, total, chunk, pause](std::size_t offset, httplib::DataSink& sink) {
            if (total >= 0 && offset >= static_cast<std::size_t>(total)) {
                sink.done();
                return true;
            }
            std::size_t size = chunk;
            if (total >= 0) {
                size = std::min(size, static_cast<std::size_t>(total) - offset);
            }
            if (pause > 0.0 && !server.Pause(pause)) {
                return false;
            }
            return sink.write(std::string(size, 'x').data(), size);
        });
}

// Routes for the redirect, body-limit and deadline cases.
class ServedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& routes = server.routes;
        // /hop/N redirects N times, alternating relative, absolute-path and full locations.
        routes.Get(R"(/hop/(\d+))", [this](const httplib::Request& request, auto& response) {
            const int left = std::stoi(request.matches[1]);
            if (left == 0) {
                response.set_content("arrived", "text/plain");
                return;
            }
            const std::string next = std::to_string(left - 1);
            const std::string locations[] = {next, "/hop/" + next, server.Url("/hop/" + next)};
            response.set_redirect(locations[left % 3]);
        });
        routes.Get("/to-ftp", [](const auto&, auto& response) {
            response.set_redirect("ftp://127.0.0.1/file");
        });
        routes.Get("/to-file", [](const auto&, auto& response) {
            response.set_redirect("file:///etc/passwd", 301);
        });
        routes.Post("/see-other",
                    [](const auto&, auto& response) { response.set_redirect("/echo", 303); });
        routes.Post("/temporary",
                    [](const auto&, auto& response) { response.set_redirect("/echo", 307); });
        auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.method + ":" + request.body, "text/plain");
        };
        routes.Get("/echo", echo);
        routes.Post("/echo", echo);
        routes.Get(R"(/sized/(\d+))", [](const httplib::Request& request, auto& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
        });
        routes.Get(R"(/chunked/(\d+))", [this](const httplib::Request& request, auto& response) {
            StreamChunks(server, response, std::stol(request.matches[1]), 1000, 0.0);
        });
        routes.Get("/endless", [this](const auto&, auto& response) {
            StreamChunks(server, response, -1, 4096, 0.0);
        });
        routes.Get("/trickle", [this](const auto&, auto& response) {
            StreamChunks(server, response, -1, 1, 0.02);
        });
        routes.Get("/hold", [this](const auto&, auto& response) {
            server.Hold();
            response.set_content("late", "text/plain");
        });
        routes.Get("/headers", [this](const httplib::Request& request, auto& response) {
            ++headersSeen;
            response.set_content(
                request.get_header_value("X-Test") + "|" + request.get_header_value("User-Agent"),
                "text/plain");
        });
        ASSERT_TRUE(server.Start());
    }

    HttpResult Fetch(engine::HttpRequest request) {
        std::optional<HttpResult> result;
        client.Send(std::move(request), [&](const HttpResult& r) { result = r; });
        EXPECT_TRUE(testing_support::PumpUntil(client, [&] { return result.has_value(); }));
        return result.value_or(HttpResult{});
    }

    net_test::LocalServer server;
    engine::HttpClient client;
    std::atomic<int> headersSeen{0};
};

struct HeaderCase {
    const char* name;
    std::vector<std::string> lines;
    const char* answer;  // nullptr when the request is refused
};

class HeaderTest : public ServedTest, public ::testing::WithParamInterface<HeaderCase> {};

// Header lines go out as given; one that could add another header or a second request is
// refused before anything is sent.
TEST_P(HeaderTest, GoOutAsGivenOrAreRefused) {
    auto request = Get(server.Url("/headers"));
    request.headers = GetParam().lines;
    const HttpResult result = Fetch(request);
    if (GetParam().answer) {
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.body, GetParam().answer);
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.error.find("malformed request header"), std::string::npos) << result.error;
        EXPECT_EQ(headersSeen, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(HeaderCase{"plain", {"X-Test: one"}, "one|Piecewise"},
                      HeaderCase{"ownAgent", {"user-agent: Bot/1", "X-Test:two"}, "two|Bot/1"},
                      HeaderCase{"carriageReturn", {"X-Test: a\r\nX-Evil: b"}, nullptr},
                      HeaderCase{"lineFeed", {"X-Test: a\nGET /hold HTTP/1.1"}, nullptr},
                      HeaderCase{"nul", {std::string("X-Test: a\0b", 11)}, nullptr},
                      HeaderCase{"noColon", {"X-Test"}, nullptr},
                      HeaderCase{"noName", {": x"}, nullptr},
                      HeaderCase{"spaceInName", {"X Test: x"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The usual proxy variables are honoured.
TEST_F(ServedTest, RequestsGoThroughTheProxyTheEnvironmentNames) {
    net_test::LocalServer proxy;
    std::mutex seen;
    std::string target;
    proxy.routes.Get(".*", [&](const httplib::Request& request, auto& response) {
        std::lock_guard lock(seen);
        target = request.target;
        response.set_content("from the proxy", "text/plain");
    });
    ASSERT_TRUE(proxy.Start());
    net_test::ScopedEnv named("http_proxy", proxy.Url(""));
    net_test::ScopedEnv noneBypassed("no_proxy", "");
    net_test::ScopedEnv noneBypassedUpper("NO_PROXY", "");
    const HttpResult result = Fetch(Get("http://example.invalid/config?x=1"));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "from the proxy");
    std::lock_guard lock(seen);
    EXPECT_EQ(target, "http://example.invalid/config?x=1");
}

struct RedirectCase {
    const char* name;
    const char* method;
    const char* path;
    long maxRedirects;
    bool ok;
    int status;
    const char* part;  // of the body when ok, of the error otherwise
};

class RedirectTest : public ServedTest, public ::testing::WithParamInterface<RedirectCase> {};

// Every hop is checked: the count, the scheme, and what a POST becomes.
TEST_P(RedirectTest, FollowsOnlyWhatItMay) {
    const RedirectCase& c = GetParam();
    auto request = Get(server.Url(c.path));
    request.method = c.method;
    request.body = "[1]";
    request.maxRedirects = c.maxRedirects;
    const HttpResult result = Fetch(request);
    EXPECT_EQ(result.ok, c.ok) << result.error;
    EXPECT_EQ(result.status, c.status);
    if (c.ok) {
        EXPECT_EQ(result.body, c.part);
        EXPECT_TRUE(result.error.empty());
    } else {
        EXPECT_NE(result.error.find(c.part), std::string::npos) << result.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Redirects, RedirectTest,
    ::testing::Values(RedirectCase{"allowed", "GET", "/hop/3", 3, true, 200, "arrived"},
                      RedirectCase{"tooMany", "GET", "/hop/4", 3, false, 302, "more than 3"},
                      RedirectCase{"none", "GET", "/hop/1", 0, false, 302, "HTTP status 302"},
                      RedirectCase{"toFtp", "GET", "/to-ftp", 3, false, 302, "ftp"},
                      RedirectCase{"toFile", "GET", "/to-file", 3, false, 301, "file"},
                      RedirectCase{"seeOther", "POST", "/see-other", 3, true, 200, "GET:"},
                      RedirectCase{"temporary", "POST", "/temporary", 3, true, 200, "POST:[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    std::string path;
    bool ok;
};

class BodyLimitTest : public ServedTest, public ::testing::WithParamInterface<LimitCase> {};

// An answer of exactly the limit is taken; one byte more is an error, whether the length
// is announced or the answer comes in chunks.
TEST_P(BodyLimitTest, LongerThanTheLimitIsAnError) {
    auto request = Get(server.Url(GetParam().path));
    request.maxBodyBytes = LIMIT;
    const HttpResult result = Fetch(request);
    EXPECT_EQ(result.ok, GetParam().ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_LE(result.body.size(), LIMIT);
    if (!GetParam().ok) {
        EXPECT_NE(result.error.find("longer than 65536 bytes"), std::string::npos) << result.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, BodyLimitTest,
    ::testing::Values(LimitCase{"sizedExact", "/sized/" + std::to_string(LIMIT), true},
                      LimitCase{"sizedOver", "/sized/" + std::to_string(LIMIT + 1), false},
                      LimitCase{"chunkedExact", "/chunked/" + std::to_string(LIMIT), true},
                      LimitCase{"chunkedOver", "/chunked/" + std::to_string(LIMIT + 1), false},
                      LimitCase{"endless", "/endless", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes that keep coming, slowly, do not stretch the deadline.
TEST_F(ServedTest, DeadlineCoversAnAnswerThatTrickles) {
    auto request = Get(server.Url("/trickle"));
    request.timeoutSeconds = 0.5;
    const auto start = Clock::now();
    const HttpResult result = Fetch(request);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    EXPECT_LT(SecondsSince(start), 3.0);
}

// Out-of-range timeouts neither overflow the deadline nor make it pass at once.
TEST_F(ServedTest, AnyTimeoutSettingLeavesTimeToAnswer) {
    for (const double seconds : {1e300, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        auto request = Get(server.Url("/echo"));
        request.timeoutSeconds = seconds;
        const HttpResult result = Fetch(request);
        EXPECT_TRUE(result.ok) << seconds << ": " << result.error;
    }
}

TEST_F(ServedTest, CancelWhileTheServerHoldsTheRequest) {
    bool ran = false;
    const auto ticket = client.Send(Get(server.Url("/hold")), [&](const auto&) { ran = true; });
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return server.held == 1; }));
    client.Cancel(ticket);
    EXPECT_EQ(client.InFlight(), 0u);
    // A later request still gets through.
    EXPECT_EQ(Fetch(Get(server.Url("/echo"))).body, "GET:");
    EXPECT_FALSE(ran);
}

// A listening socket that never accepts, with its queue full: connecting to it hangs.
class StuckListener {
  public:
    StuckListener() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(listener, 0) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        filler = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(filler, reinterpret_cast<sockaddr*>(&address), size) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    ~StuckListener() {
        close(filler);
        close(listener);
    }
    StuckListener(const StuckListener&) = delete;
    StuckListener& operator=(const StuckListener&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }

    int port = 0;

  private:
    int listener = -1;
    int filler = -1;
};

TEST(HttpTransferTest, DeadlineCoversTheConnect) {
    StuckListener stuck;
    ASSERT_NE(stuck.port, 0);
    engine::HttpClient client;
    auto request = Get(stuck.Url());
    request.timeoutSeconds = 0.3;
    std::optional<HttpResult> result;
    client.Send(request, [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(testing_support::PumpUntil(
        client, [&] { return result.has_value(); }, 3.0));
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_NE(result->error.find("timed out"), std::string::npos) << result->error;
}

// A client going away with transfers that would take their whole 30 s (one waiting for an
// answer, one for its connection) returns at once and never runs their completions.
TEST(HttpTransferTest, DestroyingTheClientStopsStuckTransfers) {
    net_test::LocalServer server;
    server.routes.Get("/hold", [&](const auto&, auto& response) {
        server.Hold();
        response.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    StuckListener stuck;
    ASSERT_NE(stuck.port, 0);
    auto client = std::make_unique<engine::HttpClient>();
    bool ran = false;
    client->Send(Get(server.Url("/hold")), [&](const auto&) { ran = true; });
    client->Send(Get(stuck.Url()), [&](const auto&) { ran = true; });
    ASSERT_TRUE(testing_support::PumpUntil(*client, [&] { return server.held == 1; }));
    const auto start = Clock::now();
    client.reset();
    EXPECT_LT(SecondsSince(start), 0.5);
    EXPECT_FALSE(ran);
}

// A peer whose certificate no trusted authority signed is refused, before any answer (the
// system's certificates are trusted).
TEST(HttpTransferTest, UntrustedPeerIsRefused) {
    net_test::SelfSigned pem;
    ASSERT_TRUE(pem.Write(net_test::TestFolder() / "tls", "untrusted", "IP:127.0.0.1"));
    net_test::TlsServer server(pem);
    ASSERT_TRUE(server.Start());
    engine::HttpClient client;
    std::optional<HttpResult> result;
    client.Send(Get(server.Url("/")), [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->status, 0);
    EXPECT_TRUE(result->body.empty());
    EXPECT_NE(result->error.find("not trusted"), std::string::npos) << result->error;
    EXPECT_EQ(server.served, 0);
}

struct TlsCase {
    const char* name;
    const char* servedName;  // the certificate's subjectAltName
    bool trustServed;        // SSL_CERT_FILE names the served certificate, or another one
    bool ok;
    const char* errorPart;
};

class TlsPeerTest : public ::testing::TestWithParam<TlsCase> {};

// The peer is checked against the certificates SSL_CERT_FILE names and against the host
// name; only a peer that passes both gets the request.
TEST_P(TlsPeerTest, OnlyATrustedPeerMadeOutToTheHostIsTalkedTo) {
    const TlsCase& c = GetParam();
    const auto folder = net_test::TestFolder() / "tls" / c.name;
    net_test::SelfSigned served, other;
    ASSERT_TRUE(served.Write(folder, "served", c.servedName));
    ASSERT_TRUE(other.Write(folder, "other", "IP:127.0.0.1"));
    net_test::TlsServer server(served);
    ASSERT_TRUE(server.Start());
    net_test::ScopedEnv trust("SSL_CERT_FILE",
                              (c.trustServed ? served : other).certificate.string());
    engine::HttpClient client;
    std::optional<HttpResult> result;
    client.Send(Get(server.Url("/")), [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return result.has_value(); }));
    EXPECT_EQ(result->ok, c.ok) << result->error;
    if (c.ok) {
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, "secret");
        EXPECT_EQ(server.served, 1);
    } else {
        EXPECT_EQ(result->status, 0);
        EXPECT_TRUE(result->body.empty());
        EXPECT_NE(result->error.find(c.errorPart), std::string::npos) << result->error;
        EXPECT_EQ(server.served, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, TlsPeerTest,
                         ::testing::Values(TlsCase{"trusted", "IP:127.0.0.1", true, true, ""},
                                           TlsCase{"untrusted", "IP:127.0.0.1", false, false,
                                                   "not trusted"},
                                           TlsCase{"otherName", "DNS:elsewhere.invalid", true,
                                                   false, "not made out to that name"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Requests in a row to one server share a connection, plain or over TLS.
TEST(HttpTransferTest, RequestsInARowKeepTheConnection) {
    net_test::SelfSigned pem;
    ASSERT_TRUE(pem.Write(net_test::TestFolder() / "tls", "kept", "IP:127.0.0.1"));
    net_test::TlsServer secure(pem);
    ASSERT_TRUE(secure.Start());
    net_test::ScopedEnv trust("SSL_CERT_FILE", pem.certificate.string());
    net_test::LocalServer plain;
    plain.routes.set_keep_alive_max_count(100);
    plain.routes.Get("/", [](const httplib::Request& request, auto& response) {
        response.set_content(std::to_string(request.remote_port), "text/plain");
    });
    ASSERT_TRUE(plain.Start(false));
    engine::HttpClient client;
    for (const std::string& url : {plain.Url("/"), secure.Url("/port")}) {
        std::set<std::string> ports;
        for (int i = 0; i < 3; ++i) {
            std::optional<HttpResult> result;
            client.Send(Get(url), [&](const HttpResult& r) { result = r; });
            ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return result.has_value(); }));
            ASSERT_TRUE(result->ok) << result->error;
            ports.insert(result->body);
        }
        EXPECT_EQ(ports.size(), 1u) << url;
    }
}

}  // namespace
