/*
 * Follows analytics records from the game's tracking calls through a durable queue and an uploader
 * to a collector. QueuedAnalyticsLibrary puts records into the queue, and AnalyticsUploader sends
 * them as one batch when Pump is called with the current time, and takes them out again once the
 * answer confirms the whole batch. Most tests hold or make up the answers through a transport of
 * their own, so that pauses and refusals can be played without a network. Where PW_COLLECTOR_BIN
 * is defined, others start the collector as a process and read the file it writes.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/queue/DurableQueue.h"
#include "engine_settings/SettingsTestSupport.h"
#include "game/kit/analytics/AnalyticsUploader.h"
#include "game/kit/analytics/QueuedAnalyticsLibrary.h"
#include "game_kit/KitTestSupport.h"
#include "game_kit/ServerProcess.h"

using game::AnalyticsEvent;
using game::AnalyticsUploader;
using game::CollectorTransport;

namespace {

// Holds each request until the test answers it, as a network would answer later.
class HeldTransport : public CollectorTransport {
  public:
    // Keeps the body already parsed, so a test can look into single records. A body that is not
    // valid JSON makes parse throw and fails the test at the moment of sending.
    struct Request {
        std::string url;
        nlohmann::json body;
        Completion completion;
    };
    std::vector<Request> requests;

    void Post(const std::string& url, const std::string& body, Completion completion) override {
        requests.push_back({url, nlohmann::json::parse(body), std::move(completion)});
    }
    // Answers the oldest request, and there must be one. The request is taken off the list before
    // its completion runs, so the list is already in order if the completion leads to another
    // Post. References into that request's body are no longer valid afterwards.
    void Answer(Outcome outcome) {
        auto request = std::move(requests.front());
        requests.erase(requests.begin());
        request.completion(outcome);
    }
};

// Sends with cpp-httplib and hands the answer over at the next Deliver, on the test's thread.
class LoopbackTransport : public CollectorTransport {
  public:
    void Post(const std::string& url, const std::string& body, Completion completion) override {
        // httplib wants host and path apart. For an http address "://" is found at 4, the host
        // begins at 4 + 3 = 7, and the next slash after that begins the path. The address must
        // have a path, or substr would be asked to start at npos and throw.
        auto schemeEnd = url.find("://");
        auto pathStart = url.find('/', schemeEnd + 3);
        httplib::Client client(url.substr(0, pathStart));
        client.set_connection_timeout(5);
        client.set_read_timeout(5);
        Outcome outcome;
        if (auto result = client.Post(url.substr(pathStart), body, "application/json")) {
            outcome.status = result->status;
            // Whole-number division keeps the first digit: 200 to 299 give 2, while 503 gives 5
            // and is not ok.
            outcome.ok = result->status / 100 == 2;
            outcome.body = result->body;
        } else {
            outcome.error = httplib::to_string(result.error());
        }
        // The request has already been made at this point, blocking the test. Only the answer
        // waits, so the uploader sees it after Post has returned, as it would with a real network.
        pending.push_back([completion = std::move(completion), outcome] { completion(outcome); });
    }
    void Deliver() {
        // The list is moved out first, so a completion that posts again adds to a fresh list and
        // not to the one being walked through. Its answer waits for the next Deliver.
        auto due = std::move(pending);
        pending.clear();
        for (auto& call : due) {
            call();
        }
    }

  private:
    std::vector<std::function<void()>> pending;
};

class AnalyticsQueueTest : public ::testing::Test, public kit_test::KitFixture {
  protected:
    std::filesystem::path dir = settings_test::MakeTestDir();
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path queueFile = dir / "analytics.db";

    // Records the game would send in one short run.
    void SendARun(const std::shared_ptr<engine::DurableQueue>& queue) {
        // Six records go into the queue: the start-up record, app_start, device_language,
        // engine_version, level_started and level_completed, the last with a duration of 42.
        AnalyticsEvent::SetLibrary(std::make_shared<game::QueuedAnalyticsLibrary>(queue));
        AnalyticsEvent::StartUp();
        now += 10;
        AnalyticsEvent::trackLevelStarted("", 1);
        now += 42;
        AnalyticsEvent::trackLevelCompleted("", 1, 0);
        // Puts the fixture's own library back, so that later events do not end up in the queue and
        // change its count.
        AnalyticsEvent::SetLibrary(library);
    }
};

TEST_F(AnalyticsQueueTest, RecordsLeaveTheQueueOnlyWhenTheCollectorTookAllOfThem) {
    auto queue = engine::DurableQueue::Open(queueFile);
    std::shared_ptr<engine::DurableQueue> shared = std::move(queue);
    SendARun(shared);
    ASSERT_EQ(shared->Count(), 6u);  // start-up record, three start events, two level events

    auto transport = std::make_shared<HeldTransport>();
    // The base address ends in a slash here and has none in other tests. The uploader must produce
    // a single slash before "batch" in both cases.
    AnalyticsUploader uploader(shared, "http://collector.test/", transport);
    uploader.Pump(0);
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].url, "http://collector.test/batch");
    // Refers into the first request held by the transport, so it may be used only until Answer
    // takes that request away.
    const auto& records = transport->requests[0].body["records"];
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0]["kind"], "init");
    EXPECT_EQ(records[0]["version"], "2019011600");
    EXPECT_EQ(records[1]["eventName"], "app_start");
    EXPECT_EQ(records[5]["eventName"], "level_completed");
    EXPECT_EQ(records[5]["param1"], 42);
    uploader.Pump(0.5);
    EXPECT_EQ(transport->requests.size(), 1u) << "one request at a time";

    // A failure, a server error, an answer taking only part of it: all kept, sent again later.
    struct Refusal {
        CollectorTransport::Outcome outcome;
        double retry;
    };
    // The third answer confirms 5 of 6 records. The uploader does not guess which five were meant
    // and keeps all six. The fourth has a good status but a body that is not JSON, and counts as a
    // failure as well.
    std::vector<Refusal> refusals = {{{false, 0, "", "connection refused"}, 1},
                                     {{false, 503, "busy", ""}, 2},
                                     {{true, 200, R"({"accepted":5})", ""}, 4},
                                     {{true, 200, "<html>", ""}, 8}};
    double t = 0.5;  // pauses count from the last pump before the answer
    for (const auto& refusal : refusals) {
        transport->Answer(refusal.outcome);
        EXPECT_EQ(shared->Count(), 6u);
        EXPECT_DOUBLE_EQ(uploader.RetryDelay(), refusal.retry);
        // Traced from t = 0.5: after the first answer a pump at 1.4 sends nothing and one at 1.5
        // sends again. The later sends come at 3.5, 7.5 and 15.5.
        uploader.Pump(t + refusal.retry - 0.1);
        EXPECT_TRUE(transport->requests.empty()) << "waits out the pause";
        t += refusal.retry;
        uploader.Pump(t);
        ASSERT_EQ(transport->requests.size(), 1u);
    }
    // The number confirmed equals the number sent, so the batch leaves the queue and the pause
    // goes back to 0.
    transport->Answer({true, 200, R"({"accepted":6})", ""});
    EXPECT_EQ(shared->Count(), 0u);
    EXPECT_EQ(uploader.RetryDelay(), 0);
    uploader.Pump(t + 5);
    EXPECT_TRUE(transport->requests.empty()) << "nothing left to send";
}

TEST_F(AnalyticsQueueTest, AnAnswerArrivingAfterTheUploaderIsGoneChangesNothing) {
    std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::Open(queueFile);
    queue->Append(R"({"kind":"event"})");
    auto transport = std::make_shared<HeldTransport>();
    {
        // The block ends the uploader's life while the transport still holds its completion. The
        // late answer must then neither reach into the destroyed uploader nor remove the record,
        // which stays for a later uploader to send.
        AnalyticsUploader uploader(queue, "http://collector.test", transport);
        uploader.Pump(0);
    }
    transport->Answer({true, 200, R"({"accepted":1})", ""});
    EXPECT_EQ(queue->Count(), 1u);
}

#ifdef PW_COLLECTOR_BIN
TEST_F(AnalyticsQueueTest, QueuedRecordsSurviveARestartAndReachTheRealCollector) {
    // A first run queues its records and stops before anything was sent.
    {
        std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::Open(queueFile);
        SendARun(queue);
    }
    auto outFile = dir / "collected.jsonl";
    // Port 0 lets the system choose a free port, which Port then tells. The last option makes the
    // collector refuse the first batch, so the retry is tested against a real answer.
    kit_test::ServerProcess collector(
        {PW_COLLECTOR_BIN, "--port", "0", "--out", outFile.string(), "--refuse-first", "1"});
    ASSERT_GT(collector.Port(), 0);

    std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::Open(queueFile);
    ASSERT_EQ(queue->Count(), 6u);
    auto transport = std::make_shared<LoopbackTransport>();
    AnalyticsUploader uploader(queue, collector.Url(), transport);
    // Pump sends and waits for the collector's answer, but the uploader learns of it in Deliver.
    // The counters below are therefore read after Deliver.
    uploader.Pump(0);
    transport->Deliver();
    EXPECT_EQ(uploader.FailedBatches(), 1) << "the collector refused the first batch";
    EXPECT_EQ(queue->Count(), 6u);
    // One second is the pause after a first failure, so this pump is the earliest that may send
    // again.
    uploader.Pump(1);
    transport->Deliver();
    EXPECT_EQ(uploader.AcceptedBatches(), 1);
    EXPECT_EQ(queue->Count(), 0u);

    std::ifstream in(outFile);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // Six lines and not twelve: the refused batch must have left nothing in the file. The order is
    // that of the queue, so index 4 is level_started after the start-up record and three start
    // events.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["kind"], "init");
    EXPECT_EQ(lines[0]["appKey"], "testkey");
    EXPECT_EQ(lines[1]["param1"], 2019011600);
    EXPECT_EQ(lines[4]["eventName"], "level_started");
    EXPECT_EQ(lines[4]["level"], 1);
}

TEST_F(AnalyticsQueueTest, TheCollectorRefusesABatchThatIsNotRecords) {
    auto outFile = dir / "collected.jsonl";
    kit_test::ServerProcess collector({PW_COLLECTOR_BIN, "--port", "0", "--out", outFile.string()});
    ASSERT_GT(collector.Port(), 0);
    httplib::Client client(collector.Url());
    // Broken JSON, records that are not a list, a list of something other than objects, and a body
    // that is not an object at all.
    for (const char* body : {"{", R"({"records":5})", R"({"records":[1]})", "[]"}) {
        auto result = client.Post("/batch", body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << body;
    }
    auto good = client.Post("/batch", R"({"records":[{"a":1},{"b":"x"}]})", "application/json");
    ASSERT_TRUE(good);
    EXPECT_EQ(nlohmann::json::parse(good->body)["accepted"], 2);
    std::ifstream in(outFile);
    // The collector is still running while its file is read, so records must be written out by the
    // time it answers. The exact text also shows that none of the four refused bodies left a line.
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all, "{\"a\":1}\n{\"b\":\"x\"}\n");
}
#endif

}  // namespace

namespace {

#ifdef PW_COLLECTOR_BIN
TEST_F(AnalyticsQueueTest, ABatchSentAgainAfterALostAnswerIsWrittenOnce) {
    auto outFile = dir / "collected.jsonl";
    // The batches overlap by queueId: the second is the first once more, and the third repeats
    // record 2 and adds record 3. Another sender uses queueId 1 for a record of its own.
    const char* batch = R"({"sender":"dev-1","records":[{"queueId":1,"a":1},{"queueId":2,"a":2}]})";
    const char* again = R"({"sender":"dev-1","records":[{"queueId":2,"a":2},{"queueId":3,"a":3}]})";
    const char* other = R"({"sender":"dev-2","records":[{"queueId":1,"a":9}]})";
    for (const char* body : {batch, batch, again}) {
        // A new process for each batch, all with the same output file. What was already written
        // has to be learnt from that file, because nothing in memory lasts from one round to the
        // next.
        kit_test::ServerProcess collector(
            {PW_COLLECTOR_BIN, "--port", "0", "--out", outFile.string()});
        ASSERT_GT(collector.Port(), 0);
        httplib::Client client(collector.Url());
        auto result = client.Post("/batch", body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // Repeated records count as accepted although they are not written again. The uploader
        // compares this number with the size of its batch, and a lower one would make it send the
        // same batch for ever.
        EXPECT_EQ(nlohmann::json::parse(result->body)["accepted"], 2) << "taken, if not written";
        // Compares pointers, not text, which works because the loop's list holds the very pointer
        // again.
        if (body == again) {
            ASSERT_TRUE(client.Post("/batch", other, "application/json"));
        }
    }
    std::ifstream in(outFile);
    std::vector<int> written;
    for (std::string line; std::getline(in, line);) {
        written.push_back(nlohmann::json::parse(line)["a"]);
    }
    // The first round writes 1 and 2, the second nothing, the third 3, and the other sender's
    // record adds 9 even though its queueId was used before.
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 9}));
}
#endif

TEST_F(AnalyticsQueueTest, AnUnreadableQueuedRecordIsDroppedInsteadOfBlockingTheRest) {
    std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::Open(queueFile);
    queue->Append("{broken");
    queue->Append(R"({"kind":"event","eventName":"kept"})");
    auto transport = std::make_shared<HeldTransport>();
    AnalyticsUploader uploader(queue, "http://collector.test", transport, "dev-1");
    uploader.Pump(0);
    ASSERT_EQ(transport->requests.size(), 1u);
    const auto& body = transport->requests[0].body;
    // The uploader adds the sender to the batch and the queueId to each record. The test above
    // shows how the collector uses the pair to spot repeats.
    EXPECT_EQ(body["sender"], "dev-1");
    ASSERT_EQ(body["records"].size(), 1u);
    EXPECT_EQ(body["records"][0]["eventName"], "kept");
    EXPECT_TRUE(body["records"][0]["queueId"].is_number_integer());
    // The broken record is gone as soon as the batch is put together, without waiting for an
    // answer. The good one stays, because nothing has confirmed it yet.
    EXPECT_EQ(queue->Count(), 1u);
}

}  // namespace

namespace {

TEST_F(AnalyticsQueueTest, WithoutACollectorTheQueueKeepsOnlyTheNewestRecords) {
    std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::Open(queueFile);
    for (int i = 0; i < 50; ++i) {
        queue->Append("{}");
    }
    // The library cuts the queue to its limit of 30 when it is created, so the 50 old records
    // shrink before a new one is added.
    AnalyticsEvent::SetLibrary(std::make_shared<game::QueuedAnalyticsLibrary>(queue, 30));
    EXPECT_EQ(queue->Count(), 30u) << "trimmed when opened";
    // The count is exact because the loop runs just TRIM_EVERY times, so the last event sets off
    // the next trim. Between two trims the queue may hold more than its limit.
    for (size_t i = 0; i < game::QueuedAnalyticsLibrary::TRIM_EVERY; ++i) {
        AnalyticsEvent::trackEvent("e", static_cast<int>(i));
    }
    ASSERT_EQ(queue->Count(), 30u);
    // Front gives the oldest first, so the last of the 30 is the newest. Its param1, the last loop
    // index, shows that the trim took records from the old end.
    auto newest = nlohmann::json::parse(queue->Front(30).back().text);
    EXPECT_EQ(newest["param1"], game::QueuedAnalyticsLibrary::TRIM_EVERY - 1);
}

}  // namespace

namespace {

// A collector that takes a batch with a plain "200 OK" (or any answer but the acknowledgement)
// never gets one removed; after a few such answers nothing more is sent this run.
TEST_F(AnalyticsQueueTest, AnAnswerWithoutTheAcknowledgementKeepsTheBatchAndStopsTheUploads) {
    std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::OpenInMemory();
    queue->Append(R"({"kind":"event"})");
    auto transport = std::make_shared<HeldTransport>();
    AnalyticsUploader uploader(queue, "http://collector.test", transport);
    double t = 0;
    for (int i = 0; i < AnalyticsUploader::UNACKNOWLEDGED_LIMIT; ++i) {
        uploader.Pump(t);
        ASSERT_EQ(transport->requests.size(), 1u) << i;
        transport->Answer({true, 200, "OK", ""});
        // Moves on by the longest pause there is, so the next pump is allowed to send however far
        // the pause has grown.
        t += AnalyticsUploader::MAX_RETRY_SECONDS;
    }
    EXPECT_TRUE(uploader.Stopped());
    EXPECT_EQ(queue->Count(), 1u);
    // With the full pause before each of these pumps, waiting cannot be the reason that nothing is
    // sent. The uploader has stopped for good, and the record stays in the queue for a later run.
    for (int i = 0; i < 10; ++i, t += AnalyticsUploader::MAX_RETRY_SECONDS) {
        uploader.Pump(t);
    }
    EXPECT_TRUE(transport->requests.empty()) << "not sent again and again";
}

TEST_F(AnalyticsQueueTest, ABaseAddressWithAQueryOrAFragmentSendsNothingAndSaysWhy) {
    // "/batch" is added to the end of the base address. After a question mark or a hash it would
    // become part of the query or the fragment, and the request would go to the wrong path.
    for (const char* address :
         {"http://collector.test/?key=1", "http://collector.test/#here", "http://c.test/a?b#c"}) {
        SCOPED_TRACE(address);
        std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::OpenInMemory();
        queue->Append(R"({"kind":"event"})");
        auto transport = std::make_shared<HeldTransport>();
        // Must exist before the uploader, so that an error logged in its constructor is caught
        // too. One error is expected, and it has to name the address.
        settings_test::LogCapture log;
        AnalyticsUploader uploader(queue, address, transport);
        uploader.Pump(0);
        EXPECT_TRUE(transport->requests.empty());
        EXPECT_TRUE(uploader.Stopped());
        EXPECT_EQ(queue->Count(), 1u);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(address), std::string::npos) << log.errors[0];
    }
}

#ifdef PW_COLLECTOR_BIN
// A queue that starts afresh (its file damaged and set aside, or kept in memory) numbers its
// records from 1 again under the same sender; the collector must still write every one.
TEST_F(AnalyticsQueueTest, RecordsOfAFreshQueueReachTheCollectorUnderTheSameSender) {
    struct Case {
        const char* name;
        // Gives a queue that starts from nothing, in place of the one the first run used. The path
        // is that of the first run's file.
        std::function<std::shared_ptr<engine::DurableQueue>(const std::filesystem::path&)> fresh;
    };
    const Case cases[] = {
        {"damaged and set aside",
         [](const std::filesystem::path& file) {
             // 4096 bytes of 'x' are no database, so Open cannot use the file. The -wal and -shm
             // files that SQLite keeps beside a database are removed too, so nothing of the first
             // run is left to recover.
             std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
             for (const char* suffix : {"-wal", "-shm"}) {
                 std::filesystem::remove(file.string() + suffix);
             }
             return std::shared_ptr<engine::DurableQueue>(engine::DurableQueue::Open(file));
         }},
        {"in memory",
         [](const std::filesystem::path&) {
             return std::shared_ptr<engine::DurableQueue>(engine::DurableQueue::OpenInMemory());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first letter of the case name picks the directory, "fresh_damaged" for 'd' and
        // "fresh_memory" otherwise. A further case needs a directory of its own, or its lines
        // would mix with another case's.
        const auto sub = dir / (std::string("fresh_") + (c.name[0] == 'd' ? "damaged" : "memory"));
        std::filesystem::create_directories(sub);
        const auto outFile = sub / "collected.jsonl";
        kit_test::ServerProcess collector(
            {PW_COLLECTOR_BIN, "--port", "0", "--out", outFile.string()});
        ASSERT_GT(collector.Port(), 0);
        // Builds a new uploader for each run, as a restart of the game would, but with the same
        // sender both times.
        auto upload = [&](const std::shared_ptr<engine::DurableQueue>& queue) {
            auto transport = std::make_shared<LoopbackTransport>();
            AnalyticsUploader uploader(queue, collector.Url(), transport, "device-1");
            uploader.Pump(0);
            transport->Deliver();
            EXPECT_EQ(uploader.AcceptedBatches(), 1);
            EXPECT_EQ(queue->Count(), 0u);
        };
        {
            // The inner block closes the first queue before c.fresh overwrites its file.
            std::shared_ptr<engine::DurableQueue> queue = engine::DurableQueue::Open(sub / "a.db");
            SendARun(queue);
            upload(queue);
        }
        settings_test::LogCapture log;
        auto queue = c.fresh(sub / "a.db");
        SendARun(queue);
        // Confirms what the case depends on: the second run uses ids the collector has already
        // seen from this sender. Were the numbering to go on instead, the test would pass without
        // proving anything.
        ASSERT_EQ(queue->Front(1).at(0).id, 1) << "the fresh queue numbers from 1";
        upload(queue);
        std::ifstream in(outFile);
        int lines = 0;
        for (std::string line; std::getline(in, line);) {
            ++lines;
        }
        // 2 * 6 lines. If the collector took the second run for a repeat of the first, just the
        // first six would be there.
        EXPECT_EQ(lines, 12) << "both runs' six records";
    }
}
#endif

}  // namespace
