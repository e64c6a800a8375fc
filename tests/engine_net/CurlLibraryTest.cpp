#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"
#include "support/HttpWait.h"

namespace {

engine::HttpRequest Get(std::string url) {
    engine::HttpRequest request;
    request.url = std::move(url);
    return request;
}

bool CurlIsLoaded() {
    return dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD) != nullptr;
}

struct MissingCase {
    const char* name;
    const char* library;
    const char* errorPart;
};

class CurlMissingTest : public ::testing::TestWithParam<MissingCase> {};

// A library that is not there, or one without curl's functions, gives a clear error (logged
// once, however often asked) instead of a crash.
TEST_P(CurlMissingTest, ClearErrorLoggedOnce) {
    const MissingCase& c = GetParam();
    std::vector<std::string> logged;
    auto previous = engine::Log::SetSink(
        [&](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    engine::CurlLoader loader(c.library);
    const engine::CurlLibrary& first = loader.Use();
    const engine::CurlLibrary& second = loader.Use();
    engine::Log::SetSink(previous);
    EXPECT_EQ(first.api, nullptr);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.error.rfind("cannot load " + std::string(c.library) + ": ", 0), 0u)
        << first.error;
    EXPECT_NE(first.error.find(c.errorPart), std::string::npos) << first.error;
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(first.error), std::string::npos);
    EXPECT_EQ(loader.Loads(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, CurlMissingTest,
    ::testing::Values(MissingCase{"absent", "libpiecewise-absent.so.0", "No such file"},
                      // zlib is there (the crash reports link it) but has no curl_global_init.
                      MissingCase{"notCurl", "libz.so.1", "curl_global_init"}),
    [](const auto& info) { return std::string(info.param.name); });

// Threads asking at the same moment (the prefetch and the first request) share one load.
TEST(CurlLoaderTest, ThreadsAskingAtOnceShareOneLoad) {
    engine::CurlLoader loader("libcurl.so.4");
    constexpr int THREADS = 4;
    std::latch start(THREADS);
    std::vector<const engine::CurlLibrary*> seen(THREADS);
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = &loader.Get();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto* library : seen) {
        EXPECT_EQ(library, seen[0]);
    }
    ASSERT_NE(seen[0]->api, nullptr) << seen[0]->error;
    EXPECT_STREQ(seen[0]->api->easyStrerror(CURLE_OK), "No error");
    EXPECT_EQ(loader.Loads(), 1);
}

TEST(CurlLoaderTest, PrefetchThenUseLoadsOnce) {
    engine::CurlLoader loader("libcurl.so.4");
    loader.Prefetch();
    loader.Prefetch();
    const engine::CurlLibrary& library = loader.Use();
    ASSERT_NE(library.api, nullptr) << library.error;
    EXPECT_EQ(loader.Loads(), 1);
}

// Exits 0 when a refused request leaves libcurl unloaded, a real one loads it only once a frame
// has gone out after it (the load never holds up the first frame), and a request cancelled
// while the library waits to load never completes.
[[noreturn]] void ExitZeroIfLoadedAfterAFrame() {
    constexpr float STEP = 1.0f / 60.0f;
    engine::Engine engine;
    engine::HttpClient& client = engine::HttpClient::Current();
    std::optional<engine::HttpResult> refused;
    client.Send(Get("file:///etc/passwd"), [&](const engine::HttpResult& r) { refused = r; });
    engine.Step(STEP);
    if (!refused || CurlIsLoaded() || engine::ProcessCurl().Asked()) {
        std::exit(2);
    }
    // Port 1 on the loopback: refused at once, nothing to wait for.
    bool cancelledRan = false;
    const auto cancelled =
        client.Send(Get("http://127.0.0.1:1/"), [&](const auto&) { cancelledRan = true; });
    std::optional<engine::HttpResult> unanswered;
    client.Send(Get("http://127.0.0.1:1/"), [&](const engine::HttpResult& r) { unanswered = r; });
    client.Cancel(cancelled);
    engine.Step(STEP);
    if (engine::ProcessCurl().Asked() || client.InFlight() != 1) {
        std::exit(3);
    }
    testing_support::PumpUntil(client, [&] { return unanswered.has_value(); });
    std::exit(CurlIsLoaded() && unanswered && !unanswered->ok && !cancelledRan ? 0 : 4);
}

// In a fresh process (the test program run again for this test alone), so that no other test
// has loaded the library. Also fails if something links libcurl into the program again.
TEST(CurlLoaderDeathTest, LoadedOnlyAfterAFrameWithARequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitZeroIfLoadedAfterAFrame(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
