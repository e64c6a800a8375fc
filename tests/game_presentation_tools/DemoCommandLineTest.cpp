/*
 * Checks which command lines the program accepts and which demo scene names it knows. The tests go
 * through Parse, which builds a C-style argument array and hands back the parser's optional int:
 * empty when the options were accepted, holding a value when they were refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DemoScenes.h"

namespace game::test {
namespace {

// args is taken by value because argv points into its strings. They must stay alive and unmoved
// until the parser returns, so the program name goes in before the pointers are taken.
std::optional<int> Parse(std::vector<std::string> args, app::Options& options) {
    args.insert(args.begin(), "piecewise");
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(DemoCommandLine, NamesTheThreeDemoScenes) {
    EXPECT_EQ(app::DemoSceneNames(), (std::vector<std::string>{"text", "lines", "pathfinding"}));
    EXPECT_EQ(app::DemoScenePath("text"), "Scenes/Text");
    EXPECT_EQ(app::DemoScenePath("lines"), "Scenes/Lines");
    EXPECT_EQ(app::DemoScenePath("pathfinding"), "Scenes/Pathfinding");
    EXPECT_EQ(app::DemoScenePath("Main"), "");
}

TEST(DemoCommandLine, AcceptsAKnownSceneHeadlessOrNot) {
    app::Options options;
    EXPECT_FALSE(
        Parse({"--headless", "--scene", "pathfinding", "--frames", "300", "--snapshot", "p.png"},
              options));
    EXPECT_EQ(options.scene, "pathfinding");
    EXPECT_TRUE(options.headless);
    app::Options windowed;
    EXPECT_FALSE(Parse({"--scene", "text"}, windowed));
    EXPECT_FALSE(windowed.headless);
}

TEST(DemoCommandLine, RefusesUnknownScenesAndAutoplayInADemo) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    app::Options options;
    EXPECT_TRUE(Parse({"--scene", "Main"}, options));
    app::Options both;
    EXPECT_TRUE(Parse({"--scene", "lines", "--autoplay", "2"}, both));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace game::test
