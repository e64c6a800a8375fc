// piecewise-content: builds, checks and draws the game's content assets.
#include <CLI/CLI.hpp>
#include <iostream>

#include "SourcePaths.h"
#include "tools/builder/Authoring.h"
#include "tools/builder/Build.h"
#include "tools/builder/Check.h"
#include "tools/builder/Sheet.h"

namespace {

using namespace content::builder;

// Turns the build report into a process exit status: 0 for success, 1 for failure. Progress and
// the closing summary go to standard output, while warnings and errors go to standard error, so a
// caller can separate the two streams.
int RunBuild(const std::string& contentDir) {
    BuildOptions options;
    options.contentDir = contentDir;
    options.progress = &std::cout;
    const BuildReport report = BuildContent(options);
    for (const auto& warning : report.warnings) {
        std::cerr << "warning: " << warning << "\n";
    }
    for (const auto& error : report.errors) {
        std::cerr << "error: " << error << "\n";
    }
    // The ok flag alone decides the result. A build with three warnings and ok set prints all
    // three and still returns 0.
    if (!report.ok) {
        std::cerr << "build failed; the content folder was not changed\n";
        return 1;
    }
    std::cout << report.puzzles << " puzzle chunks, " << report.scenery << " scenery chunks, "
              << report.decorations << " decorations, " << report.uiPictures
              << " UI pictures: " << report.files.written << " files written, "
              << report.files.unchanged << " unchanged, " << report.files.removed << " removed\n";
    return 0;
}

// Prints each problem on its own line before the total, and returns 1 when the report is not Ok,
// so a script can stop on the exit status.
int RunCheck(const std::string& contentDir) {
    const CheckReport report = CheckContent(contentDir);
    for (const auto& problem : report.problems) {
        std::cerr << problem << "\n";
    }
    if (!report.Ok()) {
        std::cerr << report.problems.size() << " problem(s) in " << contentDir << "\n";
        return 1;
    }
    std::cout << "checked " << report.chunks << " chunks through " << report.paths
              << " catalogue paths and " << report.windows << " window assets: no problems\n";
    return 0;
}

int RunSheet(const SheetOptions& options) {
    std::string error;
    if (!DrawContactSheet(options, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "wrote " << options.out.string() << "\n";
    return 0;
}

// There are two ways to get status 1 here. If nothing was saved, only the error is printed. If the
// chunk was saved but problems were found, the saved line comes first, then the problems, so a
// status of 1 does not mean the asset was left as it was.
int RunAuthoringCommand(const AuthoringRequest& request) {
    const AuthoringResult result = RunAuthoring(request);
    if (!result.saved) {
        std::cerr << result.error << "\n";
        return 1;
    }
    std::cout << "saved " << request.chunkPath << "\n";
    for (const auto& problem : result.problems) {
        std::cerr << problem << "\n";
    }
    return result.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds, checks and draws the Piecewise content assets"};
    // Exactly one subcommand is needed; running the tool with none is a parse error.
    app.require_subcommand(1);
    // One variable backs the --content option of every subcommand. It needs its default before
    // addCommand runs, because capture_default_str copies the current value into the help text.
    std::string contentDir = PW_SOURCE_CONTENT_DIR;
    auto addCommand = [&](const char* name, const char* what) {
        CLI::App* command = app.add_subcommand(name, what);
        command->add_option("--content", contentDir, "content folder")->capture_default_str();
        return command;
    };

    CLI::App* build = addCommand("build", "turn every voxel source into content assets");
    CLI::App* check = addCommand("check", "verify the built content as the game loads it");

    SheetOptions sheetOptions;
    std::string sheetOut;
    CLI::App* sheet = addCommand("sheet", "draw every chunk of the catalogue into one picture");
    sheet->add_option("--out", sheetOut, "PNG file to write")->required();
    sheet->add_option("--columns", sheetOptions.tilesPerRow, "chunks per row")
        ->capture_default_str();
    sheet->add_option("--panel-width", sheetOptions.panelWidth, "panel width in pixels")
        ->capture_default_str();
    sheet->add_option("--panel-height", sheetOptions.panelHeight, "panel height in pixels")
        ->capture_default_str();
    sheet->add_option("--filter", sheetOptions.filter, "only chunks whose path contains this");

    // The chunk's authoring commands, on one built chunk asset. The next build makes the chunk
    // afresh from its source.
    AuthoringRequest authoring;
    // The authoring commands bind their positional chunk argument to the same request, which works
    // because a run carries out a single command.
    auto addAuthoring = [&](const char* name, const char* what) {
        CLI::App* command = addCommand(name, what);
        command->add_option("chunk", authoring.chunkPath, "chunk path, e.g. Chunks/a/apple")
            ->required();
        return command;
    };
    CLI::App* resize = addAuthoring("resize", "resize a chunk's authoring grid");
    // Only resize takes a grid size; the other authoring commands leave these fields at their
    // AuthoringRequest defaults.
    resize->add_option("--columns", authoring.columns, "grid columns")->required();
    resize->add_option("--rows", authoring.rows, "grid rows")->required();
    CLI::App* recalculate =
        addAuthoring("recalculate", "rebuild a chunk's starting arrangement from its grid");
    CLI::App* fillRenderers =
        addAuthoring("fill-renderers", "point every part of a chunk at its mesh renderer");

    // On a parse error or a help request this macro returns from main with CLI11's exit code. The
    // bound variables hold the user's values only after it.
    CLI11_PARSE(app, argc, argv);
    if (build->parsed()) {
        return RunBuild(contentDir);
    }
    if (check->parsed()) {
        return RunCheck(contentDir);
    }
    if (sheet->parsed()) {
        // Copied after parsing, since an earlier copy would miss a folder given with --content.
        sheetOptions.contentDir = contentDir;
        sheetOptions.out = sheetOut;
        return RunSheet(sheetOptions);
    }
    // Pairs each authoring subcommand with its request kind. For "recalculate Chunks/a/apple", the
    // loop passes over resize, matches the second pair and runs with
    // AuthoringCommand::Recalculate. A new authoring command needs an entry here, or it would
    // parse and then fall through to the final return 0 without doing anything.
    const std::pair<CLI::App*, AuthoringCommand> commands[] = {
        {resize, AuthoringCommand::Resize},
        {recalculate, AuthoringCommand::Recalculate},
        {fillRenderers, AuthoringCommand::FillRenderers}};
    for (const auto& [command, kind] : commands) {
        if (command->parsed()) {
            authoring.contentDir = contentDir;
            authoring.command = kind;
            return RunAuthoringCommand(authoring);
        }
    }
    return 0;
}
