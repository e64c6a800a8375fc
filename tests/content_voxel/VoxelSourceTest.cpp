/*
 * Feeds small source texts to the voxel source parser and checks the resulting values or the
 * reported error. Valid texts cover settings, palette, layers and defaults, and one test covers
 * the grounds that levels take over from scenery. Broken texts come from a table: each is put
 * together from shared valid pieces, parsed by one common test, and must fail with the expected
 * file, line and message.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/content/Catalogue.h"
#include "tools/content/ContentError.h"
#include "tools/content/VoxelSource.h"

namespace content {
namespace {

// A valid level source in pieces; cases leave out, replace or add lines to break it.
const std::string NAME = "name = block\n";
const std::string GROUP = "group = B\n";
const std::string BOARD = "board = 2 x 1\n";
const std::string PALETTE = "palette:\na = #ff0000 red\nb = #00f bluish\n";
const std::string HEADER = NAME + GROUP + BOARD + PALETTE;       // lines 1-6
// The last line copies layer 0 into layers 1 and 2, so these four lines give a depth of 3 and the
// next free layer is 3.
const std::string LAYERS = "layer 0:\nab\na.\nlayer 1-2 = 0\n";  // lines 7-10

TEST(VoxelSourceTest, ReadsSettingsPaletteAndLayers) {
    // The spelling varies on purpose: a lower-case group, a board without spaces and a list with a
    // space after the comma must all be read.
    const std::string text =
        "# comment line\n"
        "name = toy\n"
        "group = c\n"
        "type = bonus\n"
        "complexity = hard\n"
        "board = 3x2\n"
        "gap = 0.1 0.2\n"
        "win.rotation = 10 0 -5\n"
        "win.rotation.duration = 0.7\n"
        "win.rise = 0.25\n"
        "win.rise.delay = 0.1\n"
        "background = sky_sea\n"
        "decorations = cloud, star\n"
        "seed = 99\n"
        "cut.columns = 1 2\n"
        "ground = #123456\n"
        "\n"
        "palette:\n"
        "a = #ff0000 bright red\n"
        "b = #0000ff\n"
        "layer 0:\n"
        "aab\n"
        "a..\n"
        "layer 1 = 0\n"
        "layer 2:\n"
        "...\n"
        "b..\n";
    const VoxelSource s = ParseVoxelSource(text, "toy.vox.txt");
    EXPECT_EQ(s.name, "toy");
    EXPECT_EQ(s.group, ChunkGroup::C);
    EXPECT_EQ(s.type, ChunkType::Bonus);
    EXPECT_EQ(s.complexity, ChunkComplexityType::Hard);
    EXPECT_EQ(s.columns, 3);
    EXPECT_EQ(s.rows, 2);
    // Giving a gap also turns on the override, and its second number is the y distance.
    EXPECT_TRUE(s.isOverrideDistanceBetweenParts);
    EXPECT_FLOAT_EQ(s.distanceBetweenParts.y, 0.2f);
    EXPECT_FLOAT_EQ(s.winRotation.z, -5.0f);
    EXPECT_FLOAT_EQ(s.winRotationTiming.duration, 0.7f);
    EXPECT_FLOAT_EQ(s.yOffset, 0.25f);
    EXPECT_FLOAT_EQ(s.winYOffsetTiming.delay, 0.1f);
    EXPECT_EQ(s.backgroundSprite, "sky_sea");
    EXPECT_EQ(s.backgroundObjects, (std::vector<std::string>{"cloud", "star"}));
    EXPECT_EQ(s.seed, 99u);
    EXPECT_EQ(s.columnCuts, (std::vector<int>{1, 2}));
    ASSERT_EQ(s.palette.size(), 2u);
    EXPECT_EQ(s.palette[0].name, "bright red");
    // The last two digits of #123456 are the blue part: 0x56 is 86, and 86 / 255 is about 0.337.
    EXPECT_FLOAT_EQ(s.groundColor.b, 0x56 / 255.0f);

    // The top text row is the highest y; layer 0 is the front (z = 0).
    ASSERT_EQ(s.voxels.Width(), 3);
    ASSERT_EQ(s.voxels.Height(), 2);
    ASSERT_EQ(s.voxels.Depth(), 3);
    // Cells hold the palette position counted from 1, so 'a' is 1 and 'b' is 2. The first row,
    // "aab", lies at y = 1 and its third symbol at x = 2.
    EXPECT_EQ(s.voxels.At(2, 1, 0), 2);  // 'b' top right of the front
    EXPECT_EQ(s.voxels.At(0, 0, 0), 1);
    // The same cell one layer further back, filled through "layer 1 = 0".
    EXPECT_EQ(s.voxels.At(2, 1, 1), 2);  // copied layer
    // In layer 2 the lower row is "b..", so its first symbol lands at x = 0, y = 0, and the cell
    // above it stays empty.
    EXPECT_EQ(s.voxels.At(0, 0, 2), 2);
    EXPECT_FALSE(s.voxels.IsFilled(0, 1, 2));
}

TEST(VoxelSourceTest, DefaultsNameFromFileAndSeedFromName) {
    const std::string text = GROUP + BOARD + PALETTE + LAYERS;
    // The two paths share a file name but not a folder. The name drops both the folder and
    // ".vox.txt", and since the seeds are equal, the folder plays no part in them.
    const VoxelSource a = ParseVoxelSource(text, "some/dir/little-boat.vox.txt");
    const VoxelSource b = ParseVoxelSource(text, "other/little-boat.vox.txt");
    EXPECT_EQ(a.name, "little-boat");
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.voxels.Depth(), 3);
}

TEST(VoxelSourceTest, SceneryNamesTheBackgroundsItFrames) {
    // Start and end scenery needs no board, and its frames list takes several backgrounds
    // separated by commas.
    const VoxelSource s = ParseVoxelSource(
        "role = start\ngroup = A\nframes = sky_desert, sky_sea\npalette:\na = #ff0000\n"
        "layer 0:\na\n",
        "scenery/dunes.vox.txt");
    EXPECT_EQ(s.framedBackgrounds, (std::vector<std::string>{"sky_desert", "sky_sea"}));
}

// A level without its own ground stands on the ground of its sky's scenery.
TEST(VoxelSourceTest, LevelsWithoutAGroundTakeTheirSkysSceneryGround) {
    const std::string layer = "palette:\na = #ff0000\nlayer 0:\naa\n";
    // The order matters, because the expectations below use positions: 0 and 1 are the start and
    // end scenery for snow, 2 has no ground of its own, 3 has one, and 4 has a sky that no scenery
    // frames.
    std::vector<VoxelSource> sources = {
        ParseVoxelSource("role = start\ngroup = A\nframes = sky_snow\nground = #eaf4fb\n" + layer,
                         "scenery/snow_start.vox.txt"),
        ParseVoxelSource("role = end\ngroup = A\nframes = sky_snow\nground = #102030\n" + layer,
                         "scenery/snow_end.vox.txt"),
        ParseVoxelSource("group = A\nboard = 2 x 1\nbackground = sky_snow\n" + layer,
                         "a/penguin.vox.txt"),
        ParseVoxelSource(
            "group = A\nboard = 2 x 1\nbackground = sky_snow\nground = #8fd3ea\n" + layer,
            "a/seal.vox.txt"),
        ParseVoxelSource("group = A\nboard = 2 x 1\nbackground = sky_city\n" + layer,
                         "a/robot.vox.txt"),
    };
    // The grounds are replaced in place, so the values as parsed are kept for comparison.
    const std::vector<VoxelSource> before = sources;
    TakeGroundsFromScenery(sources);
    const auto same = [](const engine::Color& a, const engine::Color& b) {
        // Exact comparison is right here, since a ground is either taken over or left alone and
        // never calculated.
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    // Both snow sceneries frame this sky, with different grounds. The start scenery's #eaf4fb must
    // win over the end scenery's #102030.
    EXPECT_TRUE(same(sources[2].groundColor, before[0].groundColor)) << "the start scenery's";
    // Before the call the penguin's ground was different, so the match above cannot be a
    // coincidence of defaults.
    EXPECT_FALSE(same(before[2].groundColor, before[0].groundColor));
    EXPECT_TRUE(same(sources[3].groundColor, before[3].groundColor)) << "its own";
    EXPECT_TRUE(same(sources[4].groundColor, before[4].groundColor)) << "nothing frames the city";
    EXPECT_TRUE(same(sources[1].groundColor, before[1].groundColor)) << "scenery untouched";
}

// One broken text and the error it must raise.
struct BadSource {
    // Also the source of the test's name, so two entries must still differ once other characters
    // become underscores.
    const char* what;
    std::string text;
    // Counted from 1. A value of 0 means that the error belongs to the whole text, such as a
    // missing board, and not to one line.
    int line;
    // A piece of the message is enough; the full wording may change around it.
    const char* message;
};

class VoxelSourceErrorTest : public testing::TestWithParam<BadSource> {};

TEST_P(VoxelSourceErrorTest, NamesFileAndLine) {
    const BadSource& bad = GetParam();
    try {
        ParseVoxelSource(bad.text, "dir/bad.vox.txt");
        // Reached only when the parser accepts the broken text. It returns from the test, so the
        // checks in the handler do not run.
        FAIL() << bad.what << ": no error";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "dir/bad.vox.txt") << bad.what;
        EXPECT_EQ(error.Line(), bad.line) << bad.what << ": " << error.what();
        EXPECT_NE(error.Message().find(bad.message), std::string::npos)
            << bad.what << ": " << error.what();
        const std::string where = bad.line > 0
                                      ? "dir/bad.vox.txt:" + std::to_string(bad.line) + ": "
                                      : "dir/bad.vox.txt: ";
        // A match at position 0 means that the text begins with the location, so nothing may come
        // before it.
        EXPECT_EQ(std::string(error.what()).rfind(where, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoxelSourceErrorTest,
    testing::Values(
        BadSource{"unknown key", "colour = red\n" + HEADER + LAYERS, 1, "unknown setting 'colour'"},
        BadSource{"key twice", NAME + "name = again\n" + GROUP + BOARD + PALETTE + LAYERS, 2,
                  "set twice"},
        BadSource{"line without =", "name block\n" + GROUP + BOARD + PALETTE + LAYERS, 1,
                  "key = value"},
        BadSource{"bad board", "board = three\n" + NAME + GROUP + PALETTE + LAYERS, 1,
                  "columns x rows"},
        BadSource{"bad number", "win.rise = high\n" + HEADER + LAYERS, 1, "expects a number"},
        BadSource{"bad group", "group = F\n" + NAME + BOARD + PALETTE + LAYERS, 1, "group must be"},
        BadSource{"setting after palette", HEADER + "seed = 4\n" + LAYERS, 7, "settings go before"},
        BadSource{"bad colour", HEADER + "c = #12345\n" + LAYERS, 7, "colour like"},
        BadSource{"dot in palette", HEADER + ". = #123456\n" + LAYERS, 7, "cannot be a palette"},
        BadSource{"symbol twice", HEADER + "a = #123456\n" + LAYERS, 7, "defined twice"},
        BadSource{"unknown symbol", HEADER + "layer 0:\nab\naz\n", 9, "'z' at column 2"},
        BadSource{"row too wide", HEADER + "layer 0:\nab\na..\n", 9, "3 wide"},
        BadSource{"row with a space", HEADER + "layer 0:\nab\na b\n", 9, "palette symbols"},
        BadSource{"layer too short", HEADER + LAYERS + "layer 3:\nab\n", 11, "has 1 rows"},
        BadSource{"layer twice", HEADER + LAYERS + "layer 2:\nab\nab\n", 11, "given twice"},
        BadSource{"layer missing", HEADER + LAYERS + "layer 4 = 0\n", 0, "layer 3 is missing"},
        BadSource{"copy of nothing", HEADER + LAYERS + "layer 3 = 7\n", 11, "does not exist"},
        BadSource{"rows under a copy", HEADER + LAYERS + "ab\n", 11, "is a copy"},
        BadSource{"bad layer header", HEADER + "layer x:\nab\n", 7, "bad layer number"},
        BadSource{"layers before palette", "name = block\ngroup = B\nboard = 2 x 1\nlayer 0:\nab\n",
                  4, "need a 'palette:'"},
        BadSource{"no board", NAME + GROUP + PALETTE + LAYERS, 0, "needs 'board"},
        BadSource{"no group", NAME + BOARD + PALETTE + LAYERS, 0, "needs 'group"},
        BadSource{"one-part board", "board = 1 x 1\n" + NAME + GROUP + PALETTE + LAYERS, 1,
                  "at least 2 parts"},
        BadSource{"board on scenery", "role = start\n" + HEADER + LAYERS, 4, "level sources only"},
        BadSource{"frames on a level", "frames = sky_sea\n" + HEADER + LAYERS, 1,
                  "start and end scenery only"},
        BadSource{"frames not names",
                  "role = end\nframes = sky sea\n" + NAME + GROUP + PALETTE + LAYERS, 2,
                  "names separated by ','"},
        BadSource{"no layers", HEADER, 0, "no layers"},
        BadSource{"empty object", HEADER + "layer 0:\n..\n..\n", 0, "no voxels"}),
    [](const testing::TestParamInfo<BadSource>& info) {
        // Test names may hold only letters, digits and underscores, so "line without =" becomes
        // "line_without__".
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(VoxelSourceTest, LoadingAMissingFileNamesIt) {
    try {
        // A file that cannot be read must raise the same error type as a bad text, with the path
        // as it was passed in.
        LoadVoxelSource("/nonexistent/thing.vox.txt");
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "/nonexistent/thing.vox.txt");
    }
}

}  // namespace
}  // namespace content
