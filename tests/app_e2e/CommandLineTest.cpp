/*
 * Checks what the command line parser returns and prints, without starting the game. Parse runs it
 * on a list of arguments and collects the status, the captured output and the filled options, and
 * the tests compare these. An empty status means that the program should go on; a status means
 * that it should end with that value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Parsed {
    std::optional<int> status;
    std::string out;  // standard output and error together
    app::Options options;
};

// Takes the arguments without the program name, which it puts in front itself. That insertion
// comes before the pointers are gathered, because argv points into the strings of args and moving
// them would leave it dangling.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "piecewise");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Parsed parsed;
    parsed.status =
        app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options);
    // Standard output comes first and errors after it, whatever order they were written in.
    parsed.out = testing::internal::GetCapturedStdout();
    parsed.out += testing::internal::GetCapturedStderr();
    return parsed;
}

// Every misuse ends with one status, and says what was wrong in a line a person can read.
TEST(CommandLineTest, MisuseExitsWithTheUsageStatus) {
    struct Case {
        std::vector<std::string> args;
        // Text that must occur somewhere in the output: the offending argument, the option's name,
        // the expected form or the limit.
        const char* says;
    };
    const Case cases[] = {
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--autoplay", "-3"}, "-3"},
        {{"--autoplay", "many"}, "many"},
        {{"--frames", "0"}, "--frames"},
        {{"--view", "Windows/WinScreen"}, "--out"},
        {{"--view", "X", "--out", "x.png", "--size", "0x0"}, "--size"},
        {{"--size", "640"}, "WxH"},
        {{"--size", "640x"}, "WxH"},
        {{"--size", "x480"}, "WxH"},
        {{"--size", "+64x48"}, "WxH"},
        {{"--size", "64x48x2"}, "WxH"},
        {{"--size", "123456x1"}, "WxH"},
        {{"--size", "9000x100"}, "8192"},
        {{"--scene", "nothing"}, "nothing"},
        {{"--scene", "text", "--autoplay", "2"}, "--scene"},
        {{"--content-dir", "/no/such/folder"}, "/no/such/folder"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.args);
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // Asserted, not expected, because the next line dereferences the optional; a case without
        // a status ends the whole test.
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
    const Parsed sized = Parse({"--windowed", "--autoplay", "1", "--size", "1920x1080"});
    // The output is attached so that a refusal shows its reason.
    ASSERT_FALSE(sized.status.has_value()) << sized.out;
    EXPECT_EQ(sized.options.width, 1920);
    EXPECT_EQ(sized.options.height, 1080);
}

}  // namespace
