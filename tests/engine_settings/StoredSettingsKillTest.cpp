/*
 * Kills a writing process at random moments and checks that the writes it had acknowledged are
 * still in the store. In each round a forked child writes numbered keys and sends each number down
 * a pipe, while the parent reads some reports, waits a little, kills the child, drains the pipe
 * and reopens the file. The rounds share one store file, so a later recovery also runs over data
 * left by earlier ones.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/settings/StoredSettings.h"

namespace {
using engine::StoredSettings;
using settings_test::SettingsTest;

constexpr int ROUNDS = 30;
constexpr int MAX_REPORTS_BEFORE_KILL = 300;
constexpr int MAX_EXTRA_DELAY_US = 2000;
constexpr int WRITER_LIMIT = 1000000;  // far more than a round lets it write

std::string KeyOf(int round, int i) {
    return "round" + std::to_string(round) + "_" + std::to_string(i);
}

// The child: writes key i = i one after another and reports each i once SetInt has returned.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int round, int reportFd) {
    auto store = StoredSettings::Open(file);
    for (int i = 0; i < WRITER_LIMIT; ++i) {
        store->SetInt(KeyOf(round, i), i);
        if (write(reportFd, &i, sizeof i) != sizeof i) {
            _exit(2);
        }
    }
    _exit(0);
}

// Reads one report; false at the end of the pipe.
bool ReadReport(int fd, int& value) {
    for (;;) {
        const ssize_t got = read(fd, &value, sizeof value);
        if (got == sizeof value) {
            return true;
        }
        // A signal interrupted the read before any data came, which is not the end of the pipe.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Reports are written whole (smaller than PIPE_BUF), so anything else is the end.
        return false;
    }
}

TEST_F(SettingsTest, KilledWriterLosesNoAcknowledgedWrite) {
    const unsigned seed = std::random_device()();
    // Shown with a failure, so that the same random choices can be made again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(0, MAX_REPORTS_BEFORE_KILL);
    std::uniform_int_distribution<int> extraDelay(0, MAX_EXTRA_DELAY_US);
    // -1 stands for no report at all; the checking loop then runs zero times and the final check
    // skips the round.
    std::vector<int> lastReported(ROUNDS, -1);

    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The parent has no store open here, since the previous round's was destroyed with its
        // loop pass. An SQLite connection must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(storePath, round, fds[1]);
        }
        // While the parent held this end open, reading would never reach the end of the pipe after
        // the child's death, and the drain loop would hang.
        close(fds[1]);

        const int waitFor = reportsBeforeKill(random);
        int value = -1;
        int& last = lastReported[round];
        // Reports start at 0, so last + 1 is how many have arrived. With waitFor 3 the loop stops
        // after report 2; with 0 it reads nothing and the kill may hit the store while it is still
        // opening.
        while (last + 1 < waitFor && ReadReport(fds[0], value)) {
            last = value;
        }
        usleep(static_cast<useconds_t>(extraDelay(random)));
        kill(child, SIGKILL);
        // Reports already in the pipe outlive the child, and their writes were acknowledged too,
        // so they count.
        while (ReadReport(fds[0], value)) {
            last = value;
        }
        close(fds[0]);
        int status = 0;
        // Waiting makes sure the child is gone, and its file locks with it, before the store is
        // opened.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        auto store = StoredSettings::Open(storePath);
        ASSERT_FALSE(store->IsInMemory());
        int lost = 0;
        for (int i = 0; i <= last; ++i) {
            // The default of -1 never equals an i, so a missing key counts as lost just like a
            // wrong value.
            lost += store->GetInt(KeyOf(round, i), -1) != i ? 1 : 0;
        }
        EXPECT_EQ(lost, 0) << "of " << last + 1 << " acknowledged writes";
    }

    // Later recoveries must not have undone earlier rounds either.
    auto store = StoredSettings::Open(storePath);
    for (int round = 0; round < ROUNDS; ++round) {
        if (lastReported[round] >= 0) {
            EXPECT_EQ(store->GetInt(KeyOf(round, lastReported[round]), -1), lastReported[round]);
        }
    }
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
    }
}

}  // namespace
