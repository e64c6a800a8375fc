#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace kit_start {

// A program of ours run as its own process, its standard output read line by line (its
// standard error goes to /dev/null). Ended with SIGTERM when the object goes.
class KitProcess {
  public:
    explicit KitProcess(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        output = fds[0];
    }
    ~KitProcess() {
        if (pid > 0 && !exited) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        if (output >= 0) {
            close(output);
        }
    }
    KitProcess(const KitProcess&) = delete;
    KitProcess& operator=(const KitProcess&) = delete;

    bool Started() const { return pid > 0; }
    void Signal(int signal) const {
        if (pid > 0) {
            kill(pid, signal);
        }
    }

    // The next line, or none at the end of the output or after the real-time limit.
    std::optional<std::string> ReadLine(double limitSeconds = 60.0) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (true) {
            if (const auto newline = buffer.find('\n'); newline != std::string::npos) {
                std::string line = buffer.substr(0, newline);
                buffer.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd poller{output, POLLIN, 0};
            if (poll(&poller, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char chunk[4096];
            const ssize_t n = read(output, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    std::vector<std::string> ReadAllLines(double limitSeconds = 120.0) {
        std::vector<std::string> lines;
        while (auto line = ReadLine(limitSeconds)) {
            lines.push_back(*line);
        }
        return lines;
    }

    // The exit status, once the process has ended.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid = -1;
    int output = -1;
    bool exited = false;
    std::string buffer;
};

// The config server on a free loopback port.
class ConfigServerProcess {
  public:
    ConfigServerProcess(const std::string& dir, const std::string& fault)
        : process(Args(dir, fault)) {
        if (auto line = process.ReadLine(10.0)) {
            const std::string prefix = "listening on 127.0.0.1:";
            if (line->rfind(prefix, 0) == 0) {
                port = std::stoi(line->substr(prefix.size()));
            }
        }
    }
    int Port() const { return port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

  private:
    static std::vector<std::string> Args(const std::string& dir, const std::string& fault) {
        std::vector<std::string> args = {PW_CONFIG_SERVER_BIN, "--port", "0", "--dir", dir};
        if (!fault.empty()) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        return args;
    }
    KitProcess process;
    int port = 0;
};

}  // namespace kit_start
