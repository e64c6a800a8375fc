#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

// A program of ours run as its own process, its standard output read through a pipe. Ended
// with SIGTERM when the object goes, unless it was waited for.
class ChildProcess {
  public:
    enum class StandardError { Inherit, Discard };

    explicit ChildProcess(std::vector<std::string> args,
                          StandardError standardError = StandardError::Inherit) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (standardError == StandardError::Discard) {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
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
    ~ChildProcess() {
        if (pid > 0 && !exited) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        if (output >= 0) {
            close(output);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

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
            if (!ReadChunk()) {
                return std::nullopt;
            }
        }
    }

    std::vector<std::string> ReadAllLines(double limitSeconds = 120.0) {
        std::vector<std::string> lines;
        while (auto line = ReadLine(limitSeconds)) {
            lines.push_back(*line);
        }
        return lines;
    }

    // Everything the program prints until it closes its output, however long that takes.
    std::string ReadToEnd() {
        while (ReadChunk()) {
        }
        std::string all;
        all.swap(buffer);
        return all;
    }

    // The exit status once the process has ended; 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        exited = true;
        endedBySignal = !WIFEXITED(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool EndedBySignal() const { return endedBySignal; }

  private:
    bool ReadChunk() {
        char chunk[4096];
        const ssize_t n = read(output, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }

    pid_t pid = -1;
    int output = -1;
    bool exited = false;
    bool endedBySignal = false;
    std::string buffer;
};

// One of our local servers, started with --port 0 among its arguments; the port it prints
// ("listening on 127.0.0.1:P") is read within ten seconds, -1 when it printed none.
class ServerProcess {
  public:
    explicit ServerProcess(
        std::vector<std::string> args,
        ChildProcess::StandardError standardError = ChildProcess::StandardError::Inherit)
        : process(std::move(args), standardError) {
        if (!process.Started()) {
            return;
        }
        if (auto line = process.ReadLine(10.0)) {
            const std::string prefix = "listening on 127.0.0.1:";
            if (line->rfind(prefix, 0) == 0) {
                port = std::atoi(line->c_str() + prefix.size());
            }
        }
        if (port <= 0) {
            port = -1;
        }
    }

    int Port() const { return port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

  private:
    ChildProcess process;
    int port = -1;
};

// Runs a program to its end; its exit status (-1 when it could not start or was killed), with
// what it printed on standard output.
inline int RunToEnd(std::vector<std::string> args, std::string& printed) {
    ChildProcess process(std::move(args));
    if (!process.Started()) {
        return -1;
    }
    printed += process.ReadToEnd();
    const int status = process.Wait();
    return process.EndedBySignal() ? -1 : status;
}

}  // namespace testing_support
