/*
 * Damages content one file at a time and expects the content check to name the damage. Two tables
 * drive it: one edits parsed JSON in a copy of the freshly built folder, the other edits files
 * directly in a copy of the committed content. After the edit the check runs over the whole
 * folder, and a single reported problem must contain all the texts listed for that entry. Two
 * further tests cover a missing and an empty folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "BuilderFixture.h"
#include "SourcePaths.h"
#include "tools/builder/Check.h"

namespace content::builder::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Relies on the chunk being the first component on the prefab's root. The result is a reference
// into the prefab, so edits through it land in the JSON that is written back.
Json& ChunkFields(Json& prefab) {
    return prefab["root"]["components"][0]["fields"];
}

// The fields of the window on a window asset's root.
Json& WindowFields(Json& prefab) {
    // The window component is found by its windowType key, not by position, so other components
    // may stand before it.
    for (auto& component : prefab["root"]["components"]) {
        if (component["fields"].contains("windowType")) {
            return component["fields"];
        }
    }
    throw std::runtime_error("no window on the root");
}

// Every reference to one asset replaced by another.
void RenameAsset(Json& json, const std::string& from, const std::string& to) {
    // Only a whole match is replaced: renaming "UI/coin" leaves "UI/coin_big" alone. The walk goes
    // on below a renamed object too, and plain values end the recursion.
    if (json.is_object()) {
        if (json.contains("asset") && json["asset"] == from) {
            json["asset"] = to;
        }
        for (auto& [key, value] : json.items()) {
            RenameAsset(value, from, to);
        }
    } else if (json.is_array()) {
        for (auto& value : json) {
            RenameAsset(value, from, to);
        }
    }
}

// One fault that the check reports three ways: the rate-us window retyped as a win window.
void RetypeAsWinScreen(Json& prefab) {
    // The three table entries that use this expect different problems: the file holds a WinScreen
    // window, no RateUs window is left, and two assets now claim to be WinScreen.
    WindowFields(prefab)["windowType"] = 2;
}

// Spoils one file of a built folder.
struct Spoiler {
    // Used as the test's name and in the scratch folder's name, so it must be unique in the table
    // and made of letters, digits or underscores.
    const char* name;
    // Relative to the content folder, with forward slashes.
    const char* file;
    // Changes the parsed file in place; the test writes the result back.
    std::function<void(Json&)> spoil;
    // Every one of these appears in one problem.
    std::vector<std::string> expected;
};

// Each entry makes one edit to one file, so the expected texts can be traced to that edit alone.
// The file that is spoiled need not be the one reported: a material without "_Factor" is reported
// with the apple chunk that uses it.
const Spoiler SPOILERS[] = {
    {"PartMissingFromTheStart",
     "Chunks/a/apple.prefab.json",
     [](Json& j) {
         // The part goes from the starting columns but stays in allParts, so the two lists no
         // longer hold the same parts.
         auto& parts = ChunkFields(j)["randomPartColumns"][0]["parts"];
         parts.erase(parts.begin());
     },
     {"Chunks/a/apple.prefab.json", "missing from randomPartColumns"}},
    {"MaterialWithoutFactor",
     "Materials/Part.mat.json",
     [](Json& j) { j.erase("floats"); },
     {"Chunks/a/apple.prefab.json", "Materials/Part", "\"_Factor\""}},
    {"MaterialWithoutUnfilledColour",
     "Materials/Part.mat.json",
     [](Json& j) { j["colors"].erase("_UnFilledColor"); },
     {"Materials/Part", "\"_UnFilledColor\""}},
    {"ColumnsOutOfOrder",
     "Chunks/b/cat.prefab.json",
     [](Json& j) { std::swap(ChunkFields(j)["allParts"][0], ChunkFields(j)["allParts"][2]); },
     {"Chunks/b/cat.prefab.json", "not ordered by x"}},
    {"ColumnBottomUp",
     "Chunks/b/cat.prefab.json",
     [](Json& j) {
         // Columns list their parts from the top down, so reversing one keeps every part and
         // breaks just the order.
         auto& parts = ChunkFields(j)["allParts"][1]["parts"];
         std::reverse(parts.begin(), parts.end());
     },
     {"Chunks/b/cat.prefab.json", "not top part first"}},
    {"ColumnTooShort",
     "Chunks/b/cat.prefab.json",
     [](Json& j) {
         // Both lists lose the same entry. Shortening one alone would make them disagree, which is
         // the different problem that PartMissingFromTheStart covers.
         for (const char* list : {"allParts", "randomPartColumns"}) {
             ChunkFields(j)[list][1]["parts"].erase(0);
         }
     },
     {"Chunks/b/cat.prefab.json", "not a rectangle"}},
    {"StartAlreadySolved",
     "Chunks/b/cat.prefab.json",
     [](Json& j) { ChunkFields(j)["randomPartColumns"] = ChunkFields(j)["allParts"]; },
     {"Chunks/b/cat.prefab.json", "won before it starts"}},
    {"PartWithoutCollider",
     "Chunks/a/apple.prefab.json",
     [](Json& j) {
         // This path leads to the part that the report has to call Piece_0_1.
         auto& components = j["root"]["children"][1]["children"][0]["components"];
         for (auto it = components.begin(); it != components.end(); ++it) {
             if ((*it)["type"] == "BoxCollider") {
                 // Erasing invalidates the iterator, so the loop must end here and not step on.
                 components.erase(it);
                 break;
             }
         }
     },
     {"Chunks/a/apple.prefab.json", "Piece_0_1", "no enabled collider"}},
    {"PathThatLoadsNothing",
     "Generator.asset.json",
     [](Json& j) { j["fields"]["chunkPathsByGroups"][0]["paths"].push_back("Chunks/a/gone"); },
     {"Generator.asset.json", "Chunks/a/gone", "does not load as a chunk"}},
    {"GroupTooSmallForTheCount",
     "Generator.asset.json",
     [](Json& j) { j["fields"]["chunksCountInfo"]["maxChunksCount"] = 9; },
     {"Generator.asset.json", "group A", "may ask for 9"}},
    {"SequenceNamesAMissingGroup",
     "Generator.asset.json",
     [](Json& j) { j["fields"]["chunkPathsByGroups"].erase(4); },
     {"Generator.asset.json", "group E", "chunkPathsByGroups lacks"}},
    {"WindowOfAnotherType",
     "Windows/RateUs.prefab.json",
     RetypeAsWinScreen,
     {"Windows/RateUs.prefab.json", "is a WinScreen window"}},
    {"WindowTypeWithoutAsset",
     "Windows/RateUs.prefab.json",
     RetypeAsWinScreen,
     {"Windows/RateUs.prefab.json", "missing: the game shows a RateUs window"}},
    {"WindowTypeWithTwoAssets",
     "Windows/RateUs.prefab.json",
     RetypeAsWinScreen,
     {"more than one WinScreen window asset", "Windows/WinScreen.prefab.json"}},
    {"WindowNamesAMissingSprite",
     "Windows/WinScreen.prefab.json",
     [](Json& j) { RenameAsset(j, "UI/coin", "UI/no_such_picture"); },
     {"Windows/WinScreen.prefab.json", "UI/no_such_picture", "does not exist"}},
    {"WindowNamesAMissingFont",
     "Windows/MenuScreen.prefab.json",
     [](Json& j) { RenameAsset(j, "Fonts/Comfortaa-Bold", "Fonts/Gone"); },
     {"Windows/MenuScreen.prefab.json", "Fonts/Gone", "does not exist"}},
    {"WindowWithAMissingAnimation",
     "Windows/GameScreen.prefab.json",
     [](Json& j) { WindowFields(j)["animations"].push_back(nullptr); },
     {"Windows/GameScreen.prefab.json", "animation 1 of the window is missing"}},
    {"HudPieceNamesAMissingSprite",
     "Hud/ProgressBar.prefab.json",
     [](Json& j) { RenameAsset(j, "UI/bar_fill", "UI/gone"); },
     {"Hud/ProgressBar.prefab.json", "UI/gone", "does not exist"}},
    {"GroupWithoutEndChunk",
     "Generator.asset.json",
     [](Json& j) { j["fields"]["endChunks"].erase(0); },
     {"Generator.asset.json", "endChunks has no chunk of group"}},
};

// Faults the game stops on before any chunk, in the committed content (scenes, level infos,
// sounds, fonts, gaps): each spoils one file of a copy.
struct CommittedSpoiler {
    // Follows the same naming rule as Spoiler, since it also becomes a test name and part of a
    // folder name.
    const char* name;
    const char* file;
    // Takes the file's path and not its JSON, because these entries also delete, truncate or
    // append to files and damage binary ones.
    std::function<void(const fs::path&)> spoil;
    std::vector<std::string> expected;
};

void Overwrite(const fs::path& file, const std::string& bytes) {
    // With the old file gone, the write creates a new one instead of opening the copied one.
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

void EditJson(const fs::path& file, const std::function<void(Json&)>& edit) {
    // The file is read completely before it is removed, so the edit works on the parsed value. The
    // edited JSON then goes into a new file.
    Json json = ReadJson(file);
    edit(json);
    fs::remove(file);
    WriteJson(file, json);
}

// Entries may leave a file that is no longer JSON or no file at all, which the first table cannot
// express because its test parses and rewrites the file. An expected text can therefore name
// another file: deleting LevelInfoByType is reported against the main scene.
const CommittedSpoiler COMMITTED_SPOILERS[] = {
    {"MainSceneMissing",
     "Scenes/Main.scene.json",
     [](const fs::path& f) { fs::remove(f); },
     {"Scenes/Main.scene.json", "missing"}},
    {"MainSceneBroken",
     "Scenes/Main.scene.json",
     [](const fs::path& f) { Overwrite(f, "{\"roots\": [{\"position\": [1e39, 0, 0]}]}"); },
     {"Scenes/Main.scene.json", "does not load", "/roots/0/position"}},
    {"SplashSceneMissing",
     "Scenes/Splash.scene.json",
     [](const fs::path& f) { fs::remove(f); },
     {"Scenes/Splash.scene.json", "missing"}},
    {"LevelInfosMissing",
     "LevelInfoByType.asset.json",
     [](const fs::path& f) { fs::remove(f); },
     {"Scenes/Main.scene.json", "LevelInfoByType"}},
    {"ManagerWithoutItsCatalogue",
     "Scenes/Main.scene.json",
     [](const fs::path& f) {
         EditJson(f, [](Json& j) {
             // A std::function is used because the lambda has to call itself, and it can do so
             // only through a named variable captured by reference. It visits an object's
             // components first and then its children, to any depth.
             std::function<void(Json&)> visit = [&](Json& object) {
                 if (object.contains("components")) {
                     for (auto& component : object["components"]) {
                         // The default makes a component without a type compare as an empty text
                         // instead of throwing.
                         if (component.value("type", "") == "LevelManager") {
                             component["fields"]["generator"] = nullptr;
                         }
                     }
                 }
                 if (object.contains("children")) {
                     for (auto& child : object["children"]) {
                         visit(child);
                     }
                 }
             };
             for (auto& root : j["roots"]) {
                 visit(root);
             }
         });
     },
     {"Scenes/Main.scene.json", "LevelManager.generator is not set"}},
    {"SoundNotAWave",
     "Sounds/click.wav",
     [](const fs::path& f) { Overwrite(f, "not a wave"); },
     {"Sounds/click.wav", "does not play"}},
    {"FontNotAFont",
     "Fonts/DejaVuSans.ttf",
     [](const fs::path& f) { Overwrite(f, "<html>"); },
     {"Fonts/DejaVuSans.ttf", "not a TrueType font"}},
    {"FontWithDamagedCmap",
     "Fonts/DejaVuSans.ttf",
     [](const fs::path& f) {
         // Every cmap subtable offset sent far past the table, as in a font that crashed
         // the game.
         std::fstream file(f, std::ios::binary | std::ios::in | std::ios::out);
         // Reads two bytes at an offset, high byte first as TrueType stores numbers: 0x01 0x02
         // gives 258. The buffer starts as zeros, so a read that gets nothing yields 0.
         const auto u16 = [&](std::size_t at) {
             unsigned char b[2] = {};
             file.seekg(static_cast<std::streamoff>(at));
             file.read(reinterpret_cast<char*>(b), 2);
             return static_cast<std::size_t>((b[0] << 8) | b[1]);
         };
         std::size_t cmap = 0;
         // The table count is at byte 4, and the 16-byte table records start at byte 12. Record 1
         // therefore begins at byte 28.
         for (std::size_t i = 0; i < u16(4); ++i) {
             char tag[4] = {};
             file.seekg(static_cast<std::streamoff>(12 + 16 * i));
             file.read(tag, 4);
             if (std::string(tag, 4) == "cmap") {
                 // A record keeps its table's offset 8 bytes in, as a 32-bit number read here in
                 // two halves. For record 1 these are the halves at bytes 36 and 38.
                 cmap = (u16(12 + 16 * i + 8) << 16) | u16(12 + 16 * i + 10);
             }
         }
         // Offset 0 is the font's own header, so it can stand for "not found". A failed assertion
         // here returns from this lambda only; the test goes on but is marked as failed.
         ASSERT_NE(cmap, 0u);
         // The subtable count follows the table's 2-byte version.
         const std::size_t subtables = u16(cmap + 2);
         for (std::size_t t = 0; t < subtables; ++t) {
             // Subtable records are 8 bytes each after a 4-byte header, with the offset in their
             // last 4 bytes: record 1 has it at cmap + 16. The seek is also required when a stream
             // changes from reading to writing.
             file.seekp(static_cast<std::streamoff>(cmap + 4 + 8 * t + 4));
             // These bytes are 0x7ffffff0, or 2147483632, which stays positive even when read as a
             // signed 32-bit number.
             file.write("\x7f\xff\xff\xf0", 4);
         }
     },
     {"Fonts/DejaVuSans.ttf", "not a TrueType font the game can read", "cmap"}},
    {"MeshTruncated",
     "Meshes/a/heart/Piece_0_0.mesh",
     [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 3); },
     {"Chunks/a/heart", "Meshes/a/heart/Piece_0_0.mesh", "truncated mesh"}},
    {"MeshOversized",
     "Meshes/a/heart/Ground.mesh",
     [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "tail"; },
     {"Chunks/a/heart", "Meshes/a/heart/Ground.mesh", "oversized mesh"}},
    {"AbsurdLevelGap",
     "Level.prefab.json",
     [](const fs::path& f) {
         // 1e30 still fits in a float, unlike the 1e39 in MainSceneBroken, so the expected report
         // is about the allowed range and not about a file that fails to load.
         EditJson(f, [](Json& j) {
             j["root"]["components"][0]["fields"]["xDistanceBetweenParts"] = 1e30;
         });
     },
     {"Level.prefab.json", "xDistanceBetweenParts", "outside"}},
    // Faults that stopped the game while the check said "no problems".
    {"BonusIntervalPastItsRangeInTheShippedConfiguration",
     "tavkit_pcwpzle_1.0.0.json",
     [](const fs::path& f) {
         // Well above the upper limit of 50 that the expected text quotes.
         EditJson(f, [](Json& j) { j["game_settings"]["levels_between_bonus_level"] = 100000; });
     },
     {"tavkit_pcwpzle_1.0.0.json", "levels_between_bonus_level", "0 to 50"}},
    {"BonusIntervalPastItsRangeInTheCatalogue",
     "Generator.asset.json",
     [](const fs::path& f) {
         // The largest signed 32-bit value: it is still a valid int, so the report can quote it
         // unchanged.
         EditJson(f, [](Json& j) { j["fields"]["levelsCountForBonus"] = 2147483647; });
     },
     {"Generator.asset.json", "levelsCountForBonus of 2147483647 is outside 0..50"}},
    {"SplashAssetMissing",
     "SplashScreen/SplashScreen.prefab.json",
     [](const fs::path& f) { fs::remove(f); },
     {"SplashScreen/SplashScreen.prefab.json", "does not load"}},
    {"SplashAssetTruncated",
     "SplashScreen/SplashScreen.prefab.json",
     [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); },
     {"SplashScreen/SplashScreen.prefab.json", "does not load", "invalid JSON"}},
    {"WinWindowWithoutItsClaimButton",
     "Windows/WinScreen.prefab.json",
     [](const fs::path& f) { EditJson(f, [](Json& j) { WindowFields(j).erase("claimButton"); }); },
     {"Windows/WinScreen.prefab.json", "claimButton is not set"}},
    {"WindowOfNoKnownType",
     "Windows/WinScreen.prefab.json",
     [](const fs::path& f) {
         // The number fits an int but matches no window type, so the report must show the number
         // itself.
         EditJson(f, [](Json& j) { WindowFields(j)["windowType"] = 2147483647; });
     },
     {"Windows/WinScreen.prefab.json", "windowType 2147483647 is not a window type"}},
    {"WindowListEmpty",
     "Scenes/Main.scene.json",
     [](const fs::path& f) {
         EditJson(f, [](Json& j) {
             // The same walk through components and children as in ManagerWithoutItsCatalogue,
             // this time looking for the WindowManager.
             std::function<void(Json&)> visit = [&](Json& object) {
                 if (object.contains("components")) {
                     for (auto& component : object["components"]) {
                         if (component.value("type", "") == "WindowManager") {
                             // The field stays set but holds nothing. The report must name a
                             // window type that is lacking, not an unset field.
                             component["fields"]["windowsPrefabs"] = Json::array();
                         }
                     }
                 }
                 if (object.contains("children")) {
                     for (auto& child : object["children"]) {
                         visit(child);
                     }
                 }
             };
             for (auto& root : j["roots"]) {
                 visit(root);
             }
         });
     },
     {"Scenes/Main.scene.json", "WindowManager.windowsPrefabs has no WinScreen window"}},
};

class CommittedCheckTest : public ::testing::TestWithParam<CommittedSpoiler> {};

// Starts from the committed content as it stands, without running the builder, so files such as
// sounds and scenes are there to be damaged.
TEST_P(CommittedCheckTest, FaultsThatStopTheGameAreReported) {
    const CommittedSpoiler& spoiler = GetParam();
    const fs::path dir = FreshDir(std::string("committed-") + spoiler.name);
    fs::copy(PW_SOURCE_CONTENT_DIR, dir, fs::copy_options::recursive);
    spoiler.spoil(dir / spoiler.file);

    const CheckReport report = CheckContent(dir);
    // All texts must occur in the same problem. If one problem named the file and another the
    // reason, the entry would not pass. Other problems may be reported beside it.
    const auto found =
        std::find_if(report.problems.begin(), report.problems.end(), [&](const auto& p) {
            return std::all_of(
                spoiler.expected.begin(), spoiler.expected.end(),
                [&](const std::string& text) { return p.find(text) != std::string::npos; });
        });
    EXPECT_NE(found, report.problems.end()) << "no problem names all of the expected texts; got:\n"
                                            << ::testing::PrintToString(report.problems);
    // This fixture keeps no list of copies, so the test removes its own folder. The expectation
    // above is not fatal, so a mismatch still reaches this line.
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Committed, CommittedCheckTest, ::testing::ValuesIn(COMMITTED_SPOILERS),
                         [](const auto& info) { return std::string(info.param.name); });

// The shared fixture is already a googletest Test, so the parameter comes from the bare interface;
// TestWithParam would bring in a second Test base.
class CheckTest : public BuiltContentTest, public ::testing::WithParamInterface<Spoiler> {};

TEST_P(CheckTest, SpoiledContentIsReportedByFileAndProblem) {
    const Spoiler& spoiler = GetParam();
    const fs::path dir = CopyOfBuilt(std::string("spoiled-") + spoiler.name);
    // The ordered JSON type keeps keys in file order, so apart from formatting the rewritten file
    // differs only by the edit.
    Json json = ReadJson(dir / spoiler.file);
    spoiler.spoil(json);
    WriteJson(dir / spoiler.file, json);

    const CheckReport report = CheckContent(dir);
    EXPECT_FALSE(report.Ok());
    // As in the committed test, one problem has to hold every expected text.
    const auto found =
        std::find_if(report.problems.begin(), report.problems.end(), [&](const auto& p) {
            return std::all_of(
                spoiler.expected.begin(), spoiler.expected.end(),
                [&](const std::string& text) { return p.find(text) != std::string::npos; });
        });
    EXPECT_NE(found, report.problems.end()) << "no problem names all of the expected texts; got:\n"
                                            << ::testing::PrintToString(report.problems);
}

// The entry's name becomes the last part of the test name, so a failure or a test filter points
// straight at one row of the table.
INSTANTIATE_TEST_SUITE_P(Spoilers, CheckTest, ::testing::ValuesIn(SPOILERS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFolderTest, MissingFolderIsAProblem) {
    const CheckReport report = CheckContent(FreshDir("missing") / "nothing-here");
    // Exactly one problem: a folder that does not exist must not also bring a list of every file
    // it lacks. The assertion also guards the index below.
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_THAT(report.problems[0], ::testing::HasSubstr("no such content folder"));
}

TEST(CheckFolderTest, EmptyFolderLacksTheCatalogue) {
    const CheckReport report = CheckContent(FreshDir("empty"));
    EXPECT_FALSE(report.Ok());
    // The catalogue must be the first complaint, ahead of anything else an empty folder lacks.
    EXPECT_THAT(report.problems.front(), ::testing::HasSubstr("Generator.asset.json"));
}

}  // namespace
}  // namespace content::builder::test
