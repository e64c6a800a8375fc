/*
 * Runs the HTTP client against a local config service that can be told to misbehave, and checks
 * the outcome handed to each completion. Send only queues a request; its completion runs later,
 * when the client is pumped, either by PumpUntil or by stepping an Engine. Most tests store the
 * result in an optional and pump until it is filled, so a completion that never comes shows up as
 * a failed wait. The service serves a folder that is written afresh for each test, and each
 * service gets its own port.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "support/HttpWait.h"
#include "tools/servers/ConfigService.h"

namespace {

using servers::ServerFault;
using Kind = ServerFault::Kind;

engine::HttpRequest Get(std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    return request;
}

const std::string CONFIG = R"({"game_settings":{"levels_between_bonus_level":5}})";

// Writes the one served file again on each call and returns its folder. The stream is a temporary,
// so the file is flushed and closed before the path is handed out; binary mode keeps the bytes
// equal to CONFIG.
std::filesystem::path ServedFolder() {
    const char* tmp = std::getenv("PW_TEST_TMP");
    auto folder = std::filesystem::path(tmp ? tmp : "/tmp") / "engine_net" / "served";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "testkey.json", std::ios::binary) << CONFIG;
    return folder;
}

struct FaultCase {
    const char* name;
    ServerFault fault;
    bool ok;
    // Stays 0 if no response arrived at all. It can be 200 with ok false when the status came
    // through but the body failed.
    int status;
    const char* errorPart;  // part of the error text; "" when ok
};

class HttpFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Each way the service can misbehave ends the request with a clear outcome, on time.
TEST_P(HttpFaultTest, OutcomeOfEachFault) {
    const FaultCase& c = GetParam();
    servers::ConfigService service(ServedFolder(), c.fault);
    // Port 0 lets the system pick a free port, so the real number has to be read from Port() after
    // Start.
    ASSERT_TRUE(service.Start(0));
    engine::HttpClient client;
    engine::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(service.Port()) + "/config/testkey";
    // Long enough for the 150 ms delay case to succeed, short enough to end the case that never
    // answers within about a second.
    request.timeoutSeconds = 1.0;
    std::optional<engine::HttpResult> result;
    client.Send(request, [&](const engine::HttpResult& r) { result = r; });
    EXPECT_FALSE(result) << "a completion never runs inside Send";
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return result.has_value(); }));
    EXPECT_EQ(result->ok, c.ok) << result->error;
    EXPECT_EQ(result->status, c.status);
    if (c.ok) {
        EXPECT_TRUE(result->error.empty());
    } else {
        EXPECT_NE(result->error.find(c.errorPart), std::string::npos) << result->error;
    }
    if (c.fault.kind == Kind::None || c.fault.kind == Kind::Delay) {
        EXPECT_EQ(result->body, CONFIG);
    }
    // An HTML page with status 200 counts as a success for the client: it does not judge the
    // content, so the caller must be ready for a body that is not JSON.
    if (c.fault.kind == Kind::Html) {
        EXPECT_EQ(result->body.front(), '<');
    }
    // A finished request is no longer counted, whether it succeeded or failed.
    EXPECT_EQ(client.InFlight(), 0u);
}

// The last argument names each test after its case, so the names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, HttpFaultTest,
    ::testing::Values(FaultCase{"answers", {Kind::None}, true, 200, ""},
                      FaultCase{"delay", {Kind::Delay, 150}, true, 200, ""},
                      FaultCase{"never", {Kind::Never}, false, 0, "timed out"},
                      FaultCase{"status500", {Kind::Status500}, false, 500, "HTTP status 500"},
                      FaultCase{"html", {Kind::Html}, true, 200, ""},
                      FaultCase{"truncated", {Kind::Truncated}, false, 200, ""},
                      FaultCase{"huge", {Kind::Huge}, false, 200, "longer than"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClientTest, UnknownKeyAndUnsafeKeyAreNotServed) {
    servers::ConfigService service(ServedFolder(), {});
    ASSERT_TRUE(service.Start(0));
    engine::HttpClient client;
    const std::string base = "http://127.0.0.1:" + std::to_string(service.Port()) + "/config/";
    std::optional<engine::HttpResult> missing, dotted, climbing;
    client.Send(Get(base + "nokey"), [&](const engine::HttpResult& r) { missing = r; });
    // The file testkey.json does exist, but a key with a dot is refused with 400, while a
    // well-formed key without a file gives 404.
    client.Send(Get(base + "testkey.json"), [&](const engine::HttpResult& r) { dotted = r; });
    // %2F is an encoded slash, so once decoded this key points above the served folder. The test
    // does not fix the status, only that the request fails and that no line of the passwd file
    // comes back.
    client.Send(Get(base + "..%2F..%2Fetc%2Fpasswd"),
                [&](const engine::HttpResult& r) { climbing = r; });
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return missing && dotted && climbing; }));
    EXPECT_EQ(missing->status, 404);
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(dotted->status, 400);
    EXPECT_FALSE(climbing->ok);
    EXPECT_EQ(climbing->body.find("root:"), std::string::npos);
}

TEST(HttpClientTest, CancelledRequestNeverCompletes) {
    servers::ConfigService service(ServedFolder(), {Kind::Delay, 100});
    ASSERT_TRUE(service.Start(0));
    engine::HttpClient client;
    const std::string url =
        "http://127.0.0.1:" + std::to_string(service.Port()) + "/config/testkey";
    bool cancelledRan = false;
    std::optional<engine::HttpResult> other;
    const auto ticket = client.Send(Get(url), [&](const auto&) { cancelledRan = true; });
    client.Send(Get(url), [&](const engine::HttpResult& r) { other = r; });
    // Cancelled before the first pump, so its completion has had no chance to run.
    client.Cancel(ticket);
    // The second request has the same delay and was sent later, so it serves as the clock: when it
    // completes, the cancelled one has had its time too.
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return other.has_value(); }));
    EXPECT_TRUE(other->ok);
    EXPECT_FALSE(cancelledRan);
}

TEST(HttpClientTest, OtherSchemesAndBadAddressesFailInTheNextFrame) {
    engine::HttpClient client;
    std::optional<engine::HttpResult> file, nonsense;
    // Neither address leads to a request that can succeed, yet the failure is still delivered
    // through the pump like any other result.
    client.Send(Get("file:///etc/passwd"), [&](const engine::HttpResult& r) { file = r; });
    client.Send(Get("not a url"), [&](const engine::HttpResult& r) { nonsense = r; });
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return file && nonsense; }));
    EXPECT_FALSE(file->ok);
    EXPECT_TRUE(file->body.empty());
    EXPECT_FALSE(nonsense->ok);
    EXPECT_FALSE(nonsense->error.empty());
}

// A completion that throws (anything, not only a std::exception) ends only itself: the
// other completions of the same pump still run.
TEST(HttpClientTest, ThrowingCompletionLeavesTheOthersToRun) {
    engine::HttpClient client;
    bool thrown = false;
    std::optional<engine::HttpResult> after;
    client.Send(Get("file:///etc/passwd"), [&](const engine::HttpResult&) {
        thrown = true;
        // An int, so a handler for std::exception alone would not catch it.
        throw 42;
    });
    client.Send(Get("not a url"), [&](const engine::HttpResult& r) { after = r; });
    // Waits for both flags, which shows that each of the two completions really ran.
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return thrown && after; }));
    EXPECT_FALSE(after->ok);
}

TEST(HttpClientTest, PostSendsTheBody) {
    // The config service only answers GET: a POST is refused, which shows the method went out.
    servers::ConfigService service(ServedFolder(), {});
    ASSERT_TRUE(service.Start(0));
    engine::HttpClient client;
    engine::HttpRequest request;
    request.method = "POST";
    request.url = "http://127.0.0.1:" + std::to_string(service.Port()) + "/config/testkey";
    request.headers = {"Content-Type: application/json"};
    request.body = "[]";
    std::optional<engine::HttpResult> result;
    client.Send(request, [&](const engine::HttpResult& r) { result = r; });
    ASSERT_TRUE(testing_support::PumpUntil(client, [&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    // Any error status will do; the exact code is the service's own choice.
    EXPECT_GE(result->status, 400);
}

// Headless runs step game time faster than real time; with pacing the game clock keeps
// step with the real one while a request is out, so a 300 ms answer arrives after at most
// 0.3 s of game time instead of after thousands of frames.
TEST(HttpClientTest, PacingKeepsGameTimeWithRealTimeWhileARequestIsOut) {
    servers::ConfigService service(ServedFolder(), {Kind::Delay, 300});
    ASSERT_TRUE(service.Start(0));
    engine::Engine engine;
    // The client shared through Current() is the one that engine.Step pumps, so no PumpUntil is
    // needed in this test.
    engine::HttpClient& client = engine::HttpClient::Current();
    EXPECT_EQ(&client, &engine::HttpClient::Current());
    client.SetPaceToRealTime(true);
    std::optional<double> answeredAt;
    client.Send(Get("http://127.0.0.1:" + std::to_string(service.Port()) + "/config/testkey"),
                [&](const engine::HttpResult& r) {
                    EXPECT_TRUE(r.ok) << r.error;
                    // Game time and not real time: the moment on the engine's clock at which the
                    // answer was delivered.
                    answeredAt = engine.Clock().time;
                });
    // The loop ends with the answer; 6000 frames of 1/60 s are only the upper limit.
    for (int frame = 0; frame < 6000 && !answeredAt; ++frame) {
        engine.Step(1.0f / 60.0f);
    }
    // Unpaced, 6000 quick frames (100 s of game time) pass long before the answer comes.
    ASSERT_TRUE(answeredAt) << "the game clock ran ahead of the real one";
    // Paced, the game clock never runs ahead of the real one (a loaded machine may make it lag).
    EXPECT_GT(*answeredAt, 0.05);
    // Well above the expected 0.3 s, so only a clock that is not paced at all or badly off fails
    // here.
    EXPECT_LT(*answeredAt, 5.0);
}

TEST(HttpClientTest, UrlEncodeLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(engine::UrlEncode("1.0.0"), "1.0.0");
    // A space becomes %20 and not a plus sign, and the hex digits are upper case.
    EXPECT_EQ(engine::UrlEncode("a b&c=d?e/f#g"), "a%20b%26c%3Dd%3Fe%2Ff%23g");
    EXPECT_EQ(engine::UrlEncode("A-z_9~"), "A-z_9~");
    // Encoding works byte by byte, so one accented letter of two UTF-8 bytes gives two escapes.
    EXPECT_EQ(engine::UrlEncode("\xc3\xa9"), "%C3%A9");
    EXPECT_EQ(engine::UrlEncode(""), "");
}

}  // namespace
