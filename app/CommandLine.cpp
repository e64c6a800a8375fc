/*
 * Turns the command line into an Options value by means of CLI11. Each option is bound to its
 * field together with its range and its ties to other options, then parsing fills the fields, and
 * last come the checks that depend on several values at once. The outcome is either nothing, which
 * tells the caller to go on with the options, or an exit status with which the program should end.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include <CLI/CLI.hpp>

#include "app/DemoScenes.h"
#include "engine/assets/Resources.h"

namespace app {
namespace {

// One side of "WxH": 1 to 5 digits.
std::optional<int> SizeSide(std::string_view digits) {
    // Five digits at most keep the value within 99999, so from_chars cannot overflow and its
    // result needs no test. The digit test refuses signs and spaces. A side of 0 passes here and
    // is refused by the range test in ParseCommandLine.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    // Splits at the first lower-case x: "512x256" gives 512 and 256. "1x2x3" fails because "2x3"
    // is not all digits, and "x256" fails because its width is empty.
    const auto x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = SizeSide(text.substr(0, x));
    const auto height = SizeSide(text.substr(x + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

// A raw string, so line breaks and column alignment are kept as typed. The keys and exit statuses
// are plain text that nothing ties to the code, so change them together with it.
constexpr const char* HELP_FOOTER = R"(Keys (a game controller in brackets):
  drag a part          move it along its row or column (the mouse or a touch)
  arrows (D-pad)       choose a part; in a window, move the focus
  Shift, Ctrl or Space held with an arrow (A held with the D-pad)
                       shift the chosen part one slot along its row or column
  Enter or Space (A)   press the window's focused button; Tab moves the focus
  Escape (B)           ask "quit?"; a second Escape quits (progress is kept)
  F11, Alt+Enter       switch the full screen
  F9, W                the debug window, a test bonus window (development builds only)
  F8                   --scene: take the screenshot series

Player data: $XDG_DATA_HOME/piecewise, or ~/.local/share/piecewise (--data-dir overrides).

Exit status:
  0  done; with --autoplay, every level was won
  1  a level was not won, the content is broken, or the game could not start
  2  the command line is wrong)";

}  // namespace

// Fields whose option is not given keep the value they came with, so the defaults are those of the
// Options passed in. After an error some fields may already be overwritten.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App cli{"Piecewise: a 3D slide puzzle"};
    cli.set_version_flag("--version", [] {
        return std::string("piecewise ") + PW_VERSION + " (content " +
               engine::Resources::Root().string() + ")";
    });
    cli.add_flag("--headless", options.headless, "no window, no audio device, fixed time steps");
    // 0 is accepted and means no autoplay, as the checks below test for more than 0.
    cli.add_option("--autoplay", options.autoplay, "a solver plays N levels and prints them")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--data-dir", options.dataDir, "where the player's data is kept");
    cli.add_option("--content-dir", options.contentDir, "the content root")
        ->check(CLI::ExistingDirectory);
    auto* view = cli.add_option("--view", options.viewPath, "render a prefab to a PNG");
    auto* out = cli.add_option("--out", options.outFile, "the PNG written by --view");
    // Held as text during parsing and split into width and height afterwards.
    std::string size;
    cli.add_option("--size", size, "picture size for --view, or the window's size, WxH");
    auto* viewTime = cli.add_option("--view-time", options.viewTime,
                                    "--view: seconds to run the prefab first (windows open)")
                         ->check(CLI::Range(0.0f, 600.0f));
    cli.add_option("--seed", options.seed, "seed of the random generator (tests)");
    cli.add_option("--snapshot", options.snapshot,
                   "headless: write a PNG of the main camera when the run ends");
    cli.add_option("--frames", options.frames, "headless without autoplay: frames to run")
        ->check(CLI::Range(1, 1000000));
    cli.add_flag("--stats", options.stats,
                 "headless: print the frames' processor time (first frame left out) at the end");
    cli.add_flag("--windowed", options.windowed, "--autoplay in a window instead of headless");
    auto* keys = cli.add_flag("--keys", options.keys,
                              "--autoplay through the keyboard alone (arrows, Shift, Tab, Enter)");
    auto* gamepad = cli.add_flag("--gamepad", options.gamepad,
                                 "--autoplay through a game controller's buttons alone");
    keys->excludes(gamepad);
    cli.add_flag("--trace", options.trace,
                 "print a line per window, level, advertisement and kit event");
    cli.add_flag("--print-drags", options.printDrags,
                 "in a window: print the solver's next drag as screen points, not making it");
    cli.add_option("--config-url", options.configUrl,
                   "base address of the configuration service, over the build setting");
    cli.add_option("--collector-url", options.collectorUrl,
                   "base address of the analytics collector, over the build setting");
    cli.add_option("--scene", options.scene, "open a demo scene instead of the game")
        ->check(CLI::IsMember(DemoSceneNames()));
    auto* record = cli.add_option("--record", options.recordFile,
                                  "write a record of the session to FILE when it ends");
    auto* replay =
        cli.add_option(
               "--replay", options.replayFile,
               "play a session record (or a crash report's) back, in a window or --headless")
            ->check(CLI::ExistingFile);
    // excludes returns the option it was called on, so both calls in the chain apply to --replay.
    replay->excludes(record)->excludes(view);
    cli.add_option("--from-level", options.fromLevel,
                   "--replay: begin at the record's N-th level start (a crash record begins at "
                   "its first)")
        ->check(CLI::Range(1, 1000000))
        ->needs(replay);
    cli.footer(HELP_FOOTER);
    // --view and --out need each other, so either one alone is an error, while --view-time needs
    // only --view.
    view->needs(out);
    out->needs(view);
    viewTime->needs(view);
    // The checks after parse sit in the same try because ValidationError is a ParseError: they are
    // reported and turned into a status just like CLI11's own errors.
    try {
        cli.parse(argc, argv);
        if (!size.empty()) {
            const auto sides = ParseSize(size);
            if (!sides) {
                throw CLI::ValidationError("--size", "expected WxH, for example 512x512");
            }
            std::tie(options.width, options.height) = *sides;
            // SizeSide lets through 0 to 99999, so "0x300" and "9000x300" get this far and are
            // refused here.
            if (options.width < 1 || options.height < 1 || options.width > 8192 ||
                options.height > 8192) {
                throw CLI::ValidationError("--size", "each side must be 1 to 8192 pixels");
            }
        }
        // Tested by value and not with excludes, so --autoplay 0 may stand beside --replay.
        if (!options.replayFile.empty() && (options.autoplay > 0 || !options.scene.empty())) {
            throw CLI::ValidationError("--replay", "a replay plays the record's input alone");
        }
        if ((options.keys || options.gamepad) && options.autoplay <= 0) {
            throw CLI::ValidationError("--keys", "--keys and --gamepad go with --autoplay N");
        }
        // A windowed autoplay is refused as well, since the solver would then make the drags
        // itself.
        if (options.printDrags && (options.autoplay > 0 || options.headless)) {
            throw CLI::ValidationError("--print-drags", "--print-drags is for a player's window");
        }
        if (!options.scene.empty() && options.autoplay > 0) {
            throw CLI::ValidationError("--scene", "a demo scene has no levels to autoplay");
        }
    } catch (const CLI::ParseError& error) {
        // --help and --version end here too, successfully; every misuse is one status.
        return cli.exit(error) == 0 ? 0 : USAGE_ERROR;
    }
    // Records that --frames was on the command line, which the number alone cannot show when it
    // equals the default.
    options.framesGiven = cli.count("--frames") > 0;
    // Done after parsing, so the order of the flags does not matter: --autoplay 3 runs headless,
    // and adding --windowed leaves headless as it was given.
    if (options.autoplay > 0 && !options.windowed) {
        options.headless = true;
    }
    return std::nullopt;
}

}  // namespace app
