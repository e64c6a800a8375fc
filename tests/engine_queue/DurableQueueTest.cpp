/*
 * Tests the queue that keeps text records in an SQLite file, through reopening, killed processes
 * and files that are damaged, locked, foreign or read-only. Most tests append records, close the
 * queue by ending its scope or resetting its pointer, and open the same path again to see what was
 * really stored. Where the file cannot be used, the tests tell three outcomes apart: records held
 * until a lock goes, the file set aside for a fresh one, or a queue that lives in memory. Tests
 * that need a killed or unprivileged process fork a child and judge it by its wait status.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/queue/DurableQueue.h"
#include "engine_settings/SettingsTestSupport.h"
#include "support/SqliteWriteLock.h"

using engine::DurableQueue;

namespace {

class DurableQueueTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for every test, so MakeTestDir is called once for each.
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
    // The empty text is a record like the others and must come back in its place.
    for (const char* text : {"one", "two", "", "four"}) {
        EXPECT_TRUE(queue->Append(text));
    }
    auto front = queue->Front(2);
    EXPECT_EQ(Texts(front), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Texts(queue->Front(2)), Texts(front)) << "reading does not take";
    // Removal goes by the ids that Front returned, so a reader can take a batch, handle it and
    // only then drop exactly those records.
    EXPECT_TRUE(queue->Remove({front[0].id, front[1].id}));
    EXPECT_EQ(Texts(queue->Front(10)), (std::vector<std::string>{"", "four"}));
    EXPECT_EQ(queue->Count(), 2u);
}

TEST_F(DurableQueueTest, WhatWasAppendedIsThereAfterAReopen) {
    {
        // The test does not create "sub" itself, so Open has to. The inner scope closes this queue
        // before the second one opens the file.
        auto queue = DurableQueue::Open(dir / "sub" / "q.db");
        queue->Append("kept");
        // The length is given because the text has a nul inside: 4 + 1 + 3 = 8 bytes. Without it
        // the string would end at "with".
        queue->Append(std::string("with\0nul", 8));
    }
    auto queue = DurableQueue::Open(dir / "sub" / "q.db");
    EXPECT_EQ(Texts(queue->Front(10)),
              (std::vector<std::string>{"kept", std::string("with\0nul", 8)}));
}

TEST_F(DurableQueueTest, ADamagedFileIsSetAsideAndAFreshQueueStarts) {
    {
        std::ofstream out(dir / "q.db", std::ios::binary);
        // A page's worth of 'x' has no SQLite header, so the file cannot be read as a database.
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
        // The damaged file must still exist under a new name, exactly once, while q.db is the
        // fresh queue.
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
    // "plainfile" is a regular file, so no folder or database can be made beneath it.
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
    // The child does all the writing and the parent opens the file only after the child is gone,
    // so no SQLite connection is carried across the fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto queue = DurableQueue::Open(file);
        for (int i = 0; i < 50; ++i) {
            queue->Append("record " + std::to_string(i));
        }
        queue->Remove({queue->Front(1)[0].id});
        // SIGKILL cannot be caught and runs no destructors, so the queue gets no chance to store
        // anything on closing. What the parent finds was written by the calls themselves.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto queue = DurableQueue::Open(file);
    // 50 appended less the one removed leaves 49, and "record 0" was the oldest, so "record 1" is
    // now in front. The removal has to survive the kill too.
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
    // The argument is how many to keep and the result is how many went: of 10, keeping 20 drops
    // none, keeping 3 drops 7, and keeping 0 drops the last 3.
    EXPECT_EQ(queue->TrimOldest(20), 0u);
    EXPECT_EQ(queue->TrimOldest(3), 7u);
    EXPECT_EQ(Texts(queue->Front(10)), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(queue->TrimOldest(0), 3u);
    EXPECT_EQ(queue->Count(), 0u);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Creates the file if it is absent and closes it again, so that no connection is left when the
// queue opens it. SQL errors are not reported.
void Execute(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Runs `body` in a child that cannot write what the test made read-only (root writes through
// any permission, so it drops to nobody first); its exit status is the failed checks.
int RunUnprivileged(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped first, because after setuid the process no longer has the right to
        // change it. Status 100 marks a failed drop, to be told from a small count of failed
        // checks.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
        engine::Log::SetSink({});
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the parent, so the child does not repeat the test program's output. Only the low 8 bits
        // reach the parent, so the count must stay small.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 200 stands for a child that did not exit by itself, for example one killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// Looks at the names directly in the folder, not in subfolders, so a case that expects no match
// needs a folder where no other case has set a file aside.
bool SetAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Every append is kept, whatever the file: busy ones are held and stored once it is free, a
// file that is not a queue of ours is set aside, one that cannot be written is not touched and
// the queue goes on in memory.
TEST_F(DurableQueueTest, NoAppendIsLostToABusyForeignOrReadOnlyFile) {
    const std::vector<std::string> texts = {"a", "b", "c"};
    {
        SCOPED_TRACE("busy");
        const auto file = dir / "busy.db";
        auto queue = DurableQueue::Open(file);
        queue->Append("before");
        // Taken after "before" is stored, so one record is in the file and the next three can only
        // be held.
        testing_support::WriteLock lock(file);
        for (const auto& text : texts) {
            EXPECT_TRUE(queue->Append(text));
        }
        EXPECT_EQ(queue->Held(), 3u);
        // Count includes held records: 1 stored + 3 held = 4.
        EXPECT_EQ(queue->Count(), 4u);
        queue->Flush();
        EXPECT_EQ(queue->Held(), 3u) << "still busy";
        lock.Release();
        queue->Flush();
        EXPECT_EQ(queue->Held(), 0u);
        EXPECT_EQ(Texts(queue->Front(10)), (std::vector<std::string>{"before", "a", "b", "c"}));
        EXPECT_FALSE(SetAside(dir));
    }
    {
        SCOPED_TRACE("busy, stored by the next append");
        const auto file = dir / "busy2.db";
        auto queue = DurableQueue::Open(file);
        {
            testing_support::WriteLock lock(file);
            queue->Append("a");
        }
        // The lock went with the inner scope. This append must store the held "a" ahead of its own
        // "b" or the order would be wrong.
        queue->Append("b");
        EXPECT_EQ(Texts(queue->Front(10)), (std::vector<std::string>{"a", "b"}));
    }
    {
        SCOPED_TRACE("busy when the game quits");
        const auto file = dir / "busy3.db";
        auto queue = DurableQueue::Open(file);
        testing_support::WriteLock lock(file);
        queue->Append("a");
        lock.Release();
        // There is no Flush here: closing the queue has to store the held record, and the lock is
        // released first so that it can.
        queue.reset();
        EXPECT_EQ(Texts(DurableQueue::Open(file)->Front(10)), std::vector<std::string>{"a"});
    }
    {
        SCOPED_TRACE("busy beyond the last wait: kept for the next start, which stores it first");
        const auto file = dir / "busy4.db";
        // The text is 18 bytes long, so 19 takes in the literal's closing nul as well. The record
        // has a line break, an inner nul and a final nul, which the side file must give back
        // unchanged.
        const std::string odd("line\nbreak\0and nul", 19);
        {
            auto queue = DurableQueue::Open(file);
            queue->Append("stored");
            testing_support::WriteLock lock(file);
            queue->Append("held");
            queue->Append(odd);
            // Closed by hand while the lock is held. Left to the end of the scope, the lock,
            // declared later, would go first and the queue would find the file free.
            queue.reset();
            EXPECT_TRUE(fs::exists(DurableQueue::SideFile(file)));
        }
        {
            // Still busy at the next start: the kept records are held again, not lost.
            testing_support::WriteLock lock(file);
            auto queue = DurableQueue::Open(file);
            queue->Append("next run");
            queue.reset();
        }
        auto queue = DurableQueue::Open(file);
        queue->Append("last");
        // The order spans three runs: what was in the file, then what the side file kept, then the
        // records of the later runs. The side file is gone once its records are stored.
        EXPECT_EQ(Texts(queue->Front(10)),
                  (std::vector<std::string>{"stored", "held", odd, "next run", "last"}));
        EXPECT_FALSE(fs::exists(DurableQueue::SideFile(file)));
    }
    // Each is a valid database that does not fit: a queue table without a text column, one whose
    // extra NOT NULL column has no default and so refuses an insert that leaves it out, and one
    // with no queue table at all.
    const char* foreign[] = {
        "CREATE TABLE queue(id INTEGER PRIMARY KEY, payload BLOB)",
        "CREATE TABLE queue(id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT NOT NULL, "
        "extra TEXT NOT NULL)",
        "CREATE TABLE identity(name TEXT)",
    };
    for (size_t i = 0; i < std::size(foreign); ++i) {
        const char* sql = foreign[i];
        SCOPED_TRACE(sql);
        // A folder for each case, so that SetAside below cannot find a file from an earlier one.
        const auto sub = dir / ("foreign" + std::to_string(i));
        fs::create_directories(sub);
        Execute(sub / "q.db", sql);
        settings_test::LogCapture log;
        auto queue = DurableQueue::Open(sub / "q.db");
        EXPECT_FALSE(queue->IsInMemory());
        for (const auto& text : texts) {
            EXPECT_TRUE(queue->Append(text));
        }
        EXPECT_EQ(Texts(queue->Front(10)), texts);
        EXPECT_TRUE(SetAside(sub));
    }
}

// A read-only file, as the game would meet it when run by a user who may not write it.
class ReachableScratch {
  public:
    ReachableScratch() {
        std::string name = (fs::temp_directory_path() / "pw-unprivileged-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the name is the real path only after
        // the call.
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder in " + name);
        }
        path = name;
        // mkdtemp gives access to the owner alone. The child running as another user must be able
        // to enter the folder and read the file, but not write there.
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    ReachableScratch(const ReachableScratch&) = delete;
    ReachableScratch& operator=(const ReachableScratch&) = delete;
    ~ReachableScratch() {
        std::error_code ec;
        // The overload with an error code does not throw for a failed removal, which would end the
        // program from inside a destructor.
        fs::remove_all(path, ec);
    }
    fs::path path;
};

TEST_F(DurableQueueTest, AReadOnlyFileIsLeftAsItIsAndTheQueueGoesOnInMemory) {
    const ReachableScratch scratch;
    const auto file = scratch.path / "q.db";
    // The temporary queue is closed at the end of this statement, before the file is made
    // read-only.
    DurableQueue::Open(file)->Append("queued earlier");
    // The owner loses write access too, which matters when the tests do not run as root and the
    // child keeps the same user.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(RunUnprivileged([&] {
                  auto queue = DurableQueue::Open(file);
                  int failures = queue->IsInMemory() ? 0 : 1;
                  for (const char* text : {"a", "b"}) {
                      failures += queue->Append(text) ? 0 : 1;
                  }
                  // Exactly the two new records: "queued earlier" stays in the file and does not
                  // show up in the memory queue.
                  failures += queue->Front(10).size() == 2 ? 0 : 1;
                  return failures;
              }),
              0);
    // Makes the file writable again, so that the reopening below gets the file's queue and shows
    // that "a" and "b" never reached it.
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_FALSE(SetAside(scratch.path));
    EXPECT_EQ(Texts(DurableQueue::Open(file)->Front(10)),
              std::vector<std::string>{"queued earlier"});
}

// Ids start again at 1 in a fresh queue; the identity tells the queues apart.
TEST_F(DurableQueueTest, EveryQueueHasAnIdentityOfItsOwnKeptWithItsFile) {
    std::string first;
    {
        auto queue = DurableQueue::Open(dir / "q.db");
        first = queue->Identity();
        EXPECT_EQ(first.size(), 32u);
    }
    EXPECT_EQ(DurableQueue::Open(dir / "q.db")->Identity(), first) << "kept in the file";
    // The -wal and -shm files belong to the old database and must go with it. Removing one that
    // does not exist is no error.
    for (const char* name : {"q.db", "q.db-wal", "q.db-shm"}) {
        fs::remove(dir / name);
    }
    EXPECT_NE(DurableQueue::Open(dir / "q.db")->Identity(), first) << "a fresh file, a new one";
    auto memory = DurableQueue::OpenInMemory();
    EXPECT_NE(memory->Identity(), first);
    EXPECT_NE(DurableQueue::OpenInMemory()->Identity(), memory->Identity());
}

}  // namespace
