#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tools/servers/ServerFault.h"

namespace servers {

// Serves GET /config/<appKey> from DIR/<appKey>.json on 127.0.0.1, misbehaving as the fault
// says. The file is read on every request, so a test can change it between runs. Only keys
// of letters, digits, "_" and "-" are looked up: anything else could leave the folder.
class ConfigService {
  public:
    ConfigService(std::filesystem::path folder, ServerFault fault);
    ~ConfigService();
    ConfigService(const ConfigService&) = delete;
    ConfigService& operator=(const ConfigService&) = delete;

    // Binds 127.0.0.1:port (0: any free port) and serves on a thread. False when the port
    // cannot be bound.
    bool Start(int port);
    int Port() const;
    // Wakes the requests held back by the fault and stops serving.
    void Stop();

    int RequestCount() const;
    // The query of the last request, decoded (for tests).
    std::map<std::string, std::string> LastQuery() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace servers
