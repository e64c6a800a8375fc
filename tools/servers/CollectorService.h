#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace servers {

// Receives analytics batches, POST /batch with {"records":[{...}, ...]}, and appends every
// record to the output file as one JSON line before answering {"accepted": n}. A batch that
// is not valid JSON or holds anything but objects is refused whole (400), so the sender keeps
// it. A record that carries a queue number ("queueId") is written only once per sender and
// queue (the batch's "sender" and "queue", copied into every record), also across restarts
// on the same file. `refuseFirst` batches are answered 503 first, for
// retry tests.
class CollectorService {
  public:
    CollectorService(std::filesystem::path out, int refuseFirst);
    ~CollectorService();
    CollectorService(const CollectorService&) = delete;
    CollectorService& operator=(const CollectorService&) = delete;

    // Listens on 127.0.0.1; port 0 picks a free one. False when it cannot listen or the
    // output file cannot be opened.
    bool Start(int port);
    int Port() const { return port; }
    void Stop();

  private:
    std::filesystem::path outPath;
    std::ofstream out;
    std::mutex outMutex;
    int refuseLeft;
    std::set<std::string> seen;  // sender, queue and queue number of every record written
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

}  // namespace servers
