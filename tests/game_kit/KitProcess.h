#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"

namespace kit_start {

// A program of ours run as its own process, its standard output read line by line (its
// standard error goes to /dev/null).
class KitProcess : public testing_support::ChildProcess {
  public:
    explicit KitProcess(std::vector<std::string> args)
        : ChildProcess(std::move(args), StandardError::Discard) {}
};

// The config server on a free loopback port.
class ConfigServerProcess : public testing_support::ServerProcess {
  public:
    ConfigServerProcess(const std::string& dir, const std::string& fault)
        : ServerProcess(Args(dir, fault), testing_support::ChildProcess::StandardError::Discard) {}

  private:
    static std::vector<std::string> Args(const std::string& dir, const std::string& fault) {
        std::vector<std::string> args = {PW_CONFIG_SERVER_BIN, "--port", "0", "--dir", dir};
        if (!fault.empty()) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        return args;
    }
};

}  // namespace kit_start
