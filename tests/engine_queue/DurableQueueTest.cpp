/*
 * Exercises a queue kept in a file: reading leaves entries in place, removal goes by id, and the
 * contents outlast both a reopen and a killed process. Each test opens its queue on a path under
 * the fixture's directory, appends to it and checks the result through Front or Count. Two tests
 * spoil the path beforehand to force the fallbacks, a damaged file moved aside and a queue held in
 * memory, and expect a logged error as well.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/queue/DurableQueue.h"
#include "engine_settings/SettingsTestSupport.h"

using engine::DurableQueue;

namespace {

class DurableQueueTest : public ::testing::Test {
  protected:
    std::filesystem::path dir = settings_test::MakeTestDir();
};

std::vector<std::string> Texts(const std::vector<DurableQueue::Entry>& entries) {
    std::vector<std::string> texts;
    for (const auto& entry : entries) {
        texts.push_back(entry.text);
    }
    return texts;
}

TEST_F(DurableQueueTest, EntriesComeOutOldestFirstAndLeaveOnlyWhenRemoved) {
    auto queue = DurableQueue::Open(dir / "q.db");
    ASSERT_FALSE(queue->IsInMemory());
    for (const char* text : {"one", "two", "", "four"}) {
        EXPECT_TRUE(queue->Append(text));
    }
    auto front = queue->Front(2);
    EXPECT_EQ(Texts(front), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Texts(queue->Front(2)), Texts(front)) << "reading does not take";
    // Removal takes the ids that Front handed out, so an entry stays queued until its reader is
    // done with it.
    EXPECT_TRUE(queue->Remove({front[0].id, front[1].id}));
    EXPECT_EQ(Texts(queue->Front(10)), (std::vector<std::string>{"", "four"}));
    EXPECT_EQ(queue->Count(), 2u);
}

TEST_F(DurableQueueTest, WhatWasAppendedIsThereAfterAReopen) {
    {
        auto queue = DurableQueue::Open(dir / "sub" / "q.db");
        queue->Append("kept");
        // The length is given because a plain C string would end at the nul and store only "with",
        // 4 of the 8 bytes.
        queue->Append(std::string("with\0nul", 8));
    }
    auto queue = DurableQueue::Open(dir / "sub" / "q.db");
    EXPECT_EQ(Texts(queue->Front(10)),
              (std::vector<std::string>{"kept", std::string("with\0nul", 8)}));
}

TEST_F(DurableQueueTest, ADamagedFileIsSetAsideAndAFreshQueueStarts) {
    {
        std::ofstream out(dir / "q.db", std::ios::binary);
        out << std::string(4096, 'x');
    }
    settings_test::LogCapture log;
    auto queue = DurableQueue::Open(dir / "q.db");
    EXPECT_FALSE(queue->IsInMemory());
    EXPECT_TRUE(queue->Append("fresh"));
    EXPECT_EQ(queue->Count(), 1u);
    ASSERT_FALSE(log.errors.empty());
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        aside += entry.path().filename().string().starts_with("q.db.damaged-") ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(DurableQueueTest, AFolderThatCannotHoldTheFileGivesAQueueInMemory) {
    {
        std::ofstream out(dir / "plainfile");
        out << "not a folder";
    }
    settings_test::LogCapture log;
    auto queue = DurableQueue::Open(dir / "plainfile" / "q.db");
    EXPECT_TRUE(queue->IsInMemory());
    EXPECT_TRUE(queue->Append("still works"));
    EXPECT_EQ(queue->Count(), 1u);
    EXPECT_FALSE(log.errors.empty());
}

}  // namespace

namespace {

TEST_F(DurableQueueTest, EveryAppendSurvivesTheProcessBeingKilledRightAfter) {
    auto file = dir / "q.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // Only the child opens the queue before the kill. SIGKILL cannot be caught, so no destructor
    // or exit handler runs and whatever the parent finds was already in the file.
    if (child == 0) {
        auto queue = DurableQueue::Open(file);
        for (int i = 0; i < 50; ++i) {
            queue->Append("record " + std::to_string(i));
        }
        // Drops "record 0", which leaves 50 - 1 = 49 entries starting at "record 1"; the removal
        // has to survive the kill too.
        queue->Remove({queue->Front(1)[0].id});
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto queue = DurableQueue::Open(file);
    EXPECT_EQ(queue->Count(), 49u);
    EXPECT_EQ(queue->Front(1)[0].text, "record 1");
}

}  // namespace

namespace {

TEST_F(DurableQueueTest, TrimmingKeepsTheNewestEntries) {
    auto queue = DurableQueue::Open(dir / "q.db");
    for (int i = 0; i < 10; ++i) {
        queue->Append(std::to_string(i));
    }
    // The argument is how many entries to keep and the result is how many went: of 10 entries,
    // keeping 20 drops none, keeping 3 drops 7, and keeping 0 empties the queue.
    EXPECT_EQ(queue->TrimOldest(20), 0u);
    EXPECT_EQ(queue->TrimOldest(3), 7u);
    EXPECT_EQ(Texts(queue->Front(10)), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(queue->TrimOldest(0), 3u);
    EXPECT_EQ(queue->Count(), 0u);
}

}  // namespace
