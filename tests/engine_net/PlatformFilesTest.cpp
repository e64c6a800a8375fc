#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <set>

#include "engine/net/CrashReports.h"
#include "engine/net/DataFiles.h"
#include "engine/net/DeviceInfo.h"

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    const char* tmp = std::getenv("PW_TEST_TMP");
    auto folder = std::filesystem::path(tmp ? tmp : "/tmp") / "engine_net" / name;
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(DataFilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    const auto folder = FreshFolder("files");
    const auto file = folder / "deeper" / "record.json";
    EXPECT_FALSE(engine::ReadTextFile(file));
    std::string error;
    ASSERT_TRUE(engine::WriteTextFileAtomically(file, "{\"a\":1}", &error)) << error;
    ASSERT_TRUE(engine::WriteTextFileAtomically(file, std::string("x\0y", 3), &error)) << error;
    EXPECT_EQ(engine::ReadTextFile(file), std::string("x\0y", 3));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "record.json");
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(DataFilesTest, WriteIntoAFileInPlaceOfAFolderFails) {
    const auto folder = FreshFolder("blocked");
    ASSERT_TRUE(engine::WriteTextFileAtomically(folder / "plain", "x"));
    std::string error;
    EXPECT_FALSE(engine::WriteTextFileAtomically(folder / "plain" / "inside", "y", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(engine::ReadTextFile(folder / "plain"), "x");
}

TEST(DeviceInfoTest, LanguageOfLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    for (const Case& c :
         {Case{"de_DE.UTF-8", "de"}, Case{"fr", "fr"}, Case{"pt_BR", "pt"}, Case{"EN_us", "en"},
          Case{"C", ""}, Case{"POSIX", ""}, Case{"C.UTF-8", ""}, Case{"", ""}, Case{"x", ""},
          Case{"ast_ES", "ast"}}) {
        EXPECT_EQ(engine::DeviceInfo::LanguageOfLocale(c.locale), c.code) << c.locale;
    }
}

TEST(DeviceInfoTest, LanguageCodeFollowsTheFirstSetVariable) {
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        keep[i] = saved[i] ? saved[i] : "";
    }
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(engine::DeviceInfo::LanguageCode(), "it");
    setenv("LC_MESSAGES", "C", 1);
    EXPECT_EQ(engine::DeviceInfo::LanguageCode(), "en");
    setenv("LC_ALL", "ja_JP", 1);
    EXPECT_EQ(engine::DeviceInfo::LanguageCode(), "ja");
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            setenv(names[i], keep[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

TEST(DeviceInfoTest, DeviceTextsAreFilled) {
    EXPECT_FALSE(engine::DeviceInfo::ApplicationVersion().empty());
    EXPECT_FALSE(engine::DeviceInfo::OperatingSystem().empty());
    EXPECT_FALSE(engine::DeviceInfo::DeviceModel().empty());
    static const std::regex uuid(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = engine::DeviceInfo::NewUuid();
        EXPECT_TRUE(std::regex_match(id, uuid)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50u);
}

// A process that dies of a fatal signal leaves a report that the next run can read and remove;
// the signal still ends the process.
TEST(CrashReportsTest, FatalSignalLeavesAReport) {
    const auto folder = FreshFolder("crash");
    EXPECT_TRUE(engine::KeptCrashReports(folder).empty());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::InstallCrashHandler(folder);
        std::raise(SIGSEGV);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    auto reports = engine::KeptCrashReports(folder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find("signal 11 SIGSEGV"), std::string::npos) << reports[0].text;
    EXPECT_NE(reports[0].text.find("backtrace:"), std::string::npos);
    EXPECT_GT(reports[0].time, 1600000000);
    // No line names a folder: the executable's path holds the user's name under their home.
    const std::string trace = reports[0].text.substr(reports[0].text.find("backtrace:"));
    EXPECT_EQ(trace.find('/'), std::string::npos) << trace;
    EXPECT_NE(trace.find("test_engine_net"), std::string::npos) << trace;
    EXPECT_TRUE(engine::RemoveCrashReport(reports[0]));
    EXPECT_TRUE(engine::KeptCrashReports(folder).empty());
}

TEST(CrashReportsTest, BacktraceLinesLoseTheirFolders) {
    const struct {
        std::string line;
        std::string kept;
    } cases[] = {
        {"/home/ann/games/piecewise(main+0x1d)[0x55d0]", "piecewise(main+0x1d)[0x55d0]"},
        {"/lib/x86_64-linux-gnu/libc.so.6(+0x3bfd0)[0x7f00]", "libc.so.6(+0x3bfd0)[0x7f00]"},
        {"/home/ann/piecewise [0x55d0]", "piecewise [0x55d0]"},
        {"./piecewise(_ZN3app1fEv+0x2)[0x1]", "piecewise(_ZN3app1fEv+0x2)[0x1]"},
        // A slash inside the symbol part is not a folder.
        {"piecewise(a/b+0x2)[0x1]", "piecewise(a/b+0x2)[0x1]"},
        {"[0x55d0]", "[0x55d0]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        line.erase(0, engine::FolderPrefixLength(line.data(), line.size()));
        EXPECT_EQ(line, c.kept) << c.line;
    }
}

// A report written by the game (broken content) carries the session record beside it, and the
// record comes back out of the report's text byte for byte.
TEST(CrashReportsTest, ReportCarriesItsSessionRecord) {
    const auto folder = FreshFolder("crash-record");
    static std::string record;
    record.clear();
    for (int i = 0; i < 5000; ++i) {
        record += static_cast<char>(i * 7 % 251);
    }
    engine::SetCrashAttachment(
        [](int fd) { [[maybe_unused]] auto written = ::write(fd, record.data(), record.size()); });
    ASSERT_TRUE(engine::WriteCrashReport(folder, "quit: broken content\n"));
    engine::SetCrashAttachment(nullptr);
    auto reports = engine::KeptCrashReports(folder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text.rfind("quit: broken content\n", 0), 0u) << reports[0].text;
    std::string error;
    EXPECT_EQ(engine::ReplayFromReportText(reports[0].text, &error), record) << error;
    EXPECT_TRUE(engine::RemoveCrashReport(reports[0]));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(CrashReportsTest, DamagedRecordSectionIsAnErrorNotACrash) {
    const std::string good = engine::ReplaySectionText("a record of some length, a record");
    std::string error;
    ASSERT_EQ(engine::ReplayFromReportText(good, &error), "a record of some length, a record")
        << error;
    const std::string cases[] = {
        "signal 11 SIGSEGV\n",
        "session record 99999999999999 bytes\nAAAA\n",
        "session record 33 bytes\n",
        "session record 33 bytes\n" + good.substr(good.find('\n') + 1, 10) + "\n",
        "session record 34 bytes\n" + good.substr(good.find('\n') + 1),
        "session record bytes\nAAAA\n",
    };
    for (const auto& text : cases) {
        error.clear();
        EXPECT_EQ(engine::ReplayFromReportText(text, &error), "") << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
