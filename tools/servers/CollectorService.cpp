/*
 * Appends the JSON records of POSTed batches to a file, one object per line, and drops those whose
 * key was already written. Start rebuilds the key set from the existing file, opens it for
 * appending, registers the handler, binds the port and then serves on a thread. The handler holds
 * outMutex throughout, so the refusal counter, the output stream and the key set serve one batch
 * at a time.
 */
#include "tools/servers/CollectorService.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include "tools/servers/CrossOrigin.h"

namespace servers {

namespace {

constexpr size_t MAX_BATCH_BYTES = 8 * 1024 * 1024;

// A record sent with its sender, queue and queue number is written once, however often it
// comes. The queue tells apart the queues one sender had: a fresh queue numbers from 1 again.
std::optional<std::string> KeyOf(const nlohmann::json& record) {
    // Without an integer "queueId" there is no key, and such a record is written every time it
    // comes.
    auto id = record.find("queueId");
    if (id == record.end() || !id->is_number_integer()) {
        return std::nullopt;
    }
    auto text = [&](const char* key) {
        auto found = record.find(key);
        return found != record.end() && found->is_string() ? found->get<std::string>()
                                                           : std::string();
    };
    // Sender "a", queue "q" and number 7 give "a", "q" and "7" on three lines; a missing or
    // non-string name counts as empty.
    return text("sender") + "\n" + text("queue") + "\n" + std::to_string(id->get<std::int64_t>());
}

}  // namespace

CollectorService::CollectorService(std::filesystem::path out, int refuseFirst)
    : outPath(std::move(out)),
      refuseLeft(refuseFirst),
      server(std::make_unique<httplib::Server>()) {}

CollectorService::~CollectorService() {
    Stop();
}

bool CollectorService::Start(int wanted) {
    {
        std::ifstream earlier(outPath);
        for (std::string line; std::getline(earlier, line);) {
            // With exceptions off, a line that does not parse gives a discarded value, which is no
            // object, so a damaged line is skipped.
            auto record = nlohmann::json::parse(line, nullptr, false);
            if (auto key = record.is_object() ? KeyOf(record) : std::nullopt) {
                seen.insert(*key);
            }
        }
    }
    out.open(outPath, std::ios::app | std::ios::binary);
    if (!out) {
        return false;
    }
    server->set_payload_max_length(MAX_BATCH_BYTES);
    AllowCrossOrigin(*server);
    server->Post("/batch", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(outMutex);
        // Counted before the body is parsed, so a malformed batch uses up a refusal too.
        if (refuseLeft > 0) {
            --refuseLeft;
            response.status = 503;
            response.set_content(R"({"error":"refused for testing"})", "application/json");
            return;
        }
        auto batch = nlohmann::json::parse(request.body, nullptr, false);
        if (!batch.is_object() || !batch.contains("records") || !batch["records"].is_array()) {
            response.status = 400;
            response.set_content(R"({"error":"expected {\"records\":[...]}"})", "application/json");
            return;
        }
        // Checked in a pass of its own, so a bad last record is found before any line is built.
        for (const auto& record : batch["records"]) {
            if (!record.is_object()) {
                response.status = 400;
                response.set_content(R"({"error":"every record must be an object"})",
                                     "application/json");
                return;
            }
        }
        auto batchText = [&](const char* key) {
            auto found = batch.find(key);
            return found != batch.end() && found->is_string() ? found->get<std::string>()
                                                              : std::string();
        };
        const std::string sender = batchText("sender");
        const std::string queue = batchText("queue");
        std::string lines;
        std::vector<std::string> keys;
        // Taken by copy: the batch's names replace the record's own before KeyOf runs, so the key
        // matches the one Start later reads back from the line.
        for (auto record : batch["records"]) {
            if (!sender.empty()) {
                record["sender"] = sender;
            }
            if (!queue.empty()) {
                record["queue"] = queue;
            }
            if (auto key = KeyOf(record)) {
                // seen covers earlier batches, keys this one: number 7 twice in one batch gives
                // one line.
                if (seen.contains(*key) ||
                    std::find(keys.begin(), keys.end(), *key) != keys.end()) {
                    continue;
                }
                keys.push_back(*key);
            }
            lines += record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            lines += '\n';
        }
        out << lines;
        out.flush();
        if (!out) {
            // The failed state would otherwise stick and refuse every later batch. The keys are
            // not in seen yet, so a resend is not taken for a duplicate.
            out.clear();
            response.status = 500;
            response.set_content(R"({"error":"cannot write"})", "application/json");
            return;
        }
        seen.insert(keys.begin(), keys.end());
        // Counts duplicates as well: three records with one already written still answer 3.
        nlohmann::json answer = {{"accepted", batch["records"].size()}};
        response.set_content(answer.dump(), "application/json");
    });
    port = wanted == 0 ? server->bind_to_any_port("127.0.0.1")
                       : (server->bind_to_port("127.0.0.1", wanted) ? wanted : -1);
    if (port <= 0) {
        return false;
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    return true;
}

void CollectorService::Stop() {
    // Not joinable when Start failed or Stop already ran, so the destructor may call this again.
    if (thread.joinable()) {
        server->stop();
        thread.join();
    }
}

}  // namespace servers
