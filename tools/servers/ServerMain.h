#pragma once
// What the local servers' mains share: their number options and how they serve until stopped.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace servers {

// Prints the problem and how to call the program; gives the exit status of a bad command line.
inline int Usage(const char* program, const char* options, const char* problem) {
    std::fprintf(stderr,
                 "%s: %s\n"
                 "usage: %s --port P %s\n"
                 "  --port 0 picks a free port; the port is printed as \"listening on "
                 "127.0.0.1:P\"\n",
                 program, problem, program, options);
    return 2;
}

// A whole decimal number from low to high.
inline bool ParseNumber(const std::string& text, long low, long high, int& result) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || number < low || number > high) {
        return false;
    }
    result = static_cast<int>(number);
    return true;
}

// Reads the "--flag value" pairs after the program's name: --port into port, every other flag
// through option(flag, value), which gives the problem with it or an empty text. The first
// problem, or an empty text when every option was read.
template <class Option>
std::string ReadOptions(int argc, char** argv, int& port, Option option) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            return "every option needs a value";
        }
        const std::string value = argv[++i];
        if (flag == "--port") {
            if (!ParseNumber(value, 0, 65535, port)) {
                return "--port needs 0 to 65535";
            }
        } else if (std::string problem = option(flag, value); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

// Blocks SIGINT and SIGTERM when made: made before the serving threads start, so they
// inherit the mask and only AnnounceAndWait sees the signals.
class StopSignals {
  public:
    StopSignals() {
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    }

    // Prints the port as "listening on 127.0.0.1:P" (tests and scripts read it), then waits
    // for SIGINT or SIGTERM.
    void AnnounceAndWait(int port) {
        std::printf("listening on 127.0.0.1:%d\n", port);
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
    }

  private:
    sigset_t signals;
};

}  // namespace servers
