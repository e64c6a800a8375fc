#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Parsed {
    std::optional<int> status;
    std::string out;  // standard output and error together
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "piecewise");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    app::Options options;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Parsed parsed;
    parsed.status = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    parsed.out = testing::internal::GetCapturedStdout();
    parsed.out += testing::internal::GetCapturedStderr();
    return parsed;
}

// Every misuse ends with one status, and says what was wrong in a line a person can read.
TEST(CommandLineTest, MisuseExitsWithTheUsageStatus) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--autoplay", "-3"}, "-3"},
        {{"--autoplay", "many"}, "many"},
        {{"--frames", "0"}, "--frames"},
        {{"--view", "Windows/WinScreen"}, "--out"},
        {{"--view", "X", "--out", "x.png", "--size", "0x0"}, "--size"},
        {{"--scene", "nothing"}, "nothing"},
        {{"--scene", "text", "--autoplay", "2"}, "--scene"},
        {{"--content-dir", "/no/such/folder"}, "/no/such/folder"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.args);
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        ASSERT_TRUE(parsed.status.has_value());
        EXPECT_EQ(*parsed.status, app::USAGE_ERROR) << parsed.out;
        EXPECT_NE(parsed.out.find(c.says), std::string::npos) << parsed.out;
        // A range is given in plain numbers, not the limits of a floating-point type.
        EXPECT_LT(parsed.out.size(), 2000u) << parsed.out;
    }
}

TEST(CommandLineTest, HelpNamesTheKeysTheDataFolderAndTheExitStatus) {
    const Parsed parsed = Parse({"--help"});
    ASSERT_TRUE(parsed.status.has_value());
    EXPECT_EQ(*parsed.status, 0);
    for (const char* part : {"--autoplay", "--trace", "Keys", "Escape", "F11", "F9", "Player data:",
                             ".local/share/piecewise", "Exit status:", "2  the command line"}) {
        EXPECT_NE(parsed.out.find(part), std::string::npos) << part;
    }
}

TEST(CommandLineTest, AGoodCommandLineGoesOn) {
    EXPECT_FALSE(Parse({"--headless", "--autoplay", "3", "--seed", "2"}).status.has_value());
}

}  // namespace
