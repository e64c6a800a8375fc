/*
 * Runs the real game executable, headless and on autoplay, against content with one damaged file,
 * and checks that it copes. For each case the test builds a linked copy of the shipped content,
 * applies the damage, runs the game through the shell and reads its exit status and error output.
 * The game may play on or stop with status 1, but either way it must name the broken file. When it
 * stops, the content checker, if the build has one, must reject the same content. The damage
 * helpers return functions, so the case table only describes the faults and nothing is touched
 * until a case runs.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "support/CaseName.h"
#include "support/ContentCopy.h"
#include "support/DamagedFiles.h"

namespace {
namespace fs = std::filesystem;

// Each case damages one file of a copy of the shipped content (the rest are links to it).
struct DamageCase {
    // Names the case in test output, and its hash names the case's folder, so two cases must not
    // share a name.
    const char* name;
    const char* file;  // relative to the content root; the messages must name it
    // Receives the path of the file inside the linked copy, once the links are in place.
    std::function<void(const fs::path&)> damage;
};

// A file that cannot be opened reads as an empty string, so a search for a message in it then
// fails.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file in the copy is a link to the shipped one. Removing it first makes the stream create a
// separate file; writing straight through the link would change the shipped content.
void WriteAll(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The file's text with the first `from` replaced by `to`.
std::function<void(const fs::path&)> Replace(std::string from, std::string to) {
    return [from, to](const fs::path& file) {
        std::string text = ReadAll(file);
        const size_t at = text.find(from);
        // The assertion stops a case from passing on undamaged content after the shipped file has
        // changed its wording. It leaves only this function, so the game still runs, but the test
        // is already marked as failed.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        WriteAll(file, text);
    };
}

std::function<void(const fs::path&)> ReplaceAll(std::string from, std::string to) {
    return [from, to](const fs::path& file) {
        std::string text = ReadAll(file);
        size_t count = 0;
        // The search resumes after the inserted text, so a replacement that contains the searched
        // text is not matched again without end.
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
            ++count;
        }
        ASSERT_GT(count, 0u) << from << " not in " << file;
        WriteAll(file, text);
    };
}

// Keeps the leading part of the file, rounded down to whole bytes: 0.5 of a file of 101 bytes
// leaves 50.
std::function<void(const fs::path&)> Truncate(double fraction) {
    return [fraction](const fs::path& file) {
        const std::string text = ReadAll(file);
        WriteAll(file, text.substr(0, static_cast<size_t>(text.size() * fraction)));
    };
}

std::function<void(const fs::path&)> Contents(std::string bytes) {
    return [bytes](const fs::path& file) { WriteAll(file, bytes); };
}

// The file read as JSON, edited and written back.
std::function<void(const fs::path&)> EditJson(std::function<void(nlohmann::json&)> edit) {
    return [edit](const fs::path& file) {
        // The file must still be valid JSON, since parse throws otherwise; this suits faults of
        // meaning, not of syntax.
        nlohmann::json json = nlohmann::json::parse(ReadAll(file));
        edit(json);
        WriteAll(file, json.dump(1));
    };
}

// Every value under `key`, at any depth, replaced by `value`.
void SetEvery(nlohmann::json& json, const std::string& key, const nlohmann::json& value) {
    if (json.is_object()) {
        for (auto& [name, member] : json.items()) {
            if (name == key) {
                // The value is replaced whole, whatever its type, and the new value is not
                // searched in turn.
                member = value;
            } else {
                SetEvery(member, key, value);
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json) {
            SetEvery(element, key, value);
        }
    }
}

// The fields of the chunk component on a chunk asset's root.
nlohmann::json& ChunkFields(nlohmann::json& chunk) {
    // Returns a reference into the document, so that assignments through it change the JSON being
    // edited.
    for (auto& component : chunk["root"]["components"]) {
        if (component["type"] == "Chunk") {
            return component["fields"];
        }
    }
    // Thrown out of the damage function, this fails the case instead of letting the game run on an
    // unedited chunk.
    throw std::runtime_error("no Chunk component");
}

// Removes only the link in the copy; the shipped file stays.
void Remove(const fs::path& file) {
    fs::remove(file);
}

// Builds the list on first use, so it does not depend on the order in which static objects are
// initialised.
const std::vector<DamageCase>& Cases() {
    // The numbers sit just past particular limits. 1e400 is beyond a double, while 1e39 fits a
    // double but not a float, which ends near 3.4e38. 4294967298 is 2^32 + 2 and would become a
    // harmless-looking 2 if cut to 32 bits. The dangling reference puts 99999 in front of the
    // digits already there, so a reference to 12 becomes one to 9999912.
    static const std::vector<DamageCase> cases = {
        {"main scene missing", "Scenes/Main.scene.json", Remove},
        {"main scene truncated", "Scenes/Main.scene.json", Truncate(0.5)},
        {"number too large in the main scene", "Scenes/Main.scene.json",
         Replace("\"fieldOfView\": 50", "\"fieldOfView\": 1e400")},
        {"float past the range in the main scene", "Scenes/Main.scene.json",
         Replace("\"fieldOfView\": 50", "\"fieldOfView\": 1e39")},
        {"unknown component in the main scene", "Scenes/Main.scene.json",
         Replace("\"type\": \"Camera\"", "\"type\": \"Kamera\"")},
        {"level infos missing", "LevelInfoByType.asset.json", Remove},
        {"level infos broken", "LevelInfoByType.asset.json", Contents("{\"type\": ")},
        {"level prefab missing", "Level.prefab.json", Remove},
        {"level prefab nested too deep", "Level.prefab.json",
         Contents(testing_support::NestedPrefab(100000))},
        {"catalogue missing", "Generator.asset.json", Remove},
        {"catalogue truncated", "Generator.asset.json", Truncate(0.3)},
        {"catalogue integer wider than 32 bits", "Generator.asset.json",
         Replace("\"levelsCountForBonus\": 5", "\"levelsCountForBonus\": 4294967298")},
        {"catalogue without chunks", "Generator.asset.json",
         Contents(R"({"type": "Generator", "fields": {}})")},
        {"catalogue path leaving the root", "Generator.asset.json",
         ReplaceAll("\"Chunks/a/apple\"", "\"../../etc/passwd\"")},
        {"chunk missing", "Chunks/a/apple.prefab.json", Remove},
        {"chunk truncated", "Chunks/a/apple.prefab.json", Truncate(0.5)},
        {"chunk with a dangling reference", "Chunks/a/apple.prefab.json",
         Replace("{\"ref\": ", "{\"ref\": 99999")},
        {"chunk with a number too large", "Chunks/a/apple.prefab.json",
         Replace("\"position\": [", "\"position\": [1e400, ")},
        {"chunk nested too deep", "Chunks/a/apple.prefab.json",
         Contents(testing_support::NestedPrefab(100000))},
        {"chunk without its chunk component", "Chunks/a/apple.prefab.json",
         Contents(R"({"root": {"name": "apple"}})")},
        {"chunk mesh missing", "Meshes/a/apple/Piece_0_0.mesh", Remove},
        {"chunk mesh truncated", "Meshes/a/apple/Piece_0_0.mesh", Truncate(0.5)},
        {"chunk mesh garbage", "Meshes/a/apple/Piece_0_0.mesh", Contents("not a mesh at all")},
        {"scenery chunk broken", "Chunks/scenery/meadow_start.prefab.json", Truncate(0.4)},
        {"material broken", "Materials/Object.mat.json", Contents("[1, 2")},
        {"sky picture not a picture", "Backgrounds/sky_meadow.png", Contents("not a png")},
        {"sky picture missing", "Backgrounds/sky_meadow.png", Remove},
        {"sky sprite missing", "Backgrounds/sky_meadow.sprite.json", Remove},
        {"sky picture too large", "Backgrounds/sky_meadow.png",
         Contents(testing_support::PngHeader(16384, 16384))},
        {"main scene naming a missing asset", "Scenes/Main.scene.json",
         Replace("\"asset\": \"Level\"", "\"asset\": \"Levels/none\"")},
        {"every chunk of a level broken", "Generator.asset.json",
         ReplaceAll("\"Chunks/a/apple\"", "\"Chunks/a/none\"")},
        {"main scene nested too deep", "Scenes/Main.scene.json",
         Contents(testing_support::NestedScene(30000))},
        {"part gaps far too wide", "Level.prefab.json",
         Replace("\"xDistanceBetweenParts\": 0.3", "\"xDistanceBetweenParts\": 1e38")},
        {"chunk gaps far too wide", "Chunks/a/apple.prefab.json", EditJson([](nlohmann::json& j) {
             ChunkFields(j)["chunkInfo"]["isOverrideDistanceBetweenParts"] = true;
             // 1e38 is itself a valid float, so no range check on the single number catches it,
             // but four such gaps added together, 4e38, are past the float limit.
             ChunkFields(j)["chunkInfo"]["distanceBetweenParts"] = {1e38, 0.3};
         })},
        {"chunk with no parts", "Chunks/a/apple.prefab.json", EditJson([](nlohmann::json& j) {
             // The three lists are emptied together but their keys stay, so the chunk is well
             // formed and merely has nothing in it.
             for (const char* list : {"allParts", "randomPartColumns", "randomParts"}) {
                 ChunkFields(j)[list] = nlohmann::json::array();
             }
         })},
        {"chunk with a part not set", "Chunks/a/apple.prefab.json",
         EditJson([](nlohmann::json& j) { ChunkFields(j)["allParts"][0]["parts"][0] = nullptr; })},
        {"window of no known type", "Windows/WinScreen.prefab.json",
         EditJson([](nlohmann::json& j) { SetEvery(j, "windowType", 2147483647); })},
        {"win window without its claim button", "Windows/WinScreen.prefab.json",
         EditJson([](nlohmann::json& j) { SetEvery(j, "claimButton", nullptr); })},
        {"window list empty", "Scenes/Main.scene.json", EditJson([](nlohmann::json& j) {
             SetEvery(j, "windowsPrefabs", nlohmann::json::array());
         })},
        {"splash screen missing", "SplashScreen/SplashScreen.prefab.json", Remove},
        {"splash screen truncated", "SplashScreen/SplashScreen.prefab.json", Truncate(0.5)},
#ifndef PW_RELEASE_BUILD
        // Only a development build reads the catalogue's interval (the shipped one the remote).
        {"catalogue bonus interval far too large", "Generator.asset.json",
         Replace("\"levelsCountForBonus\": 5", "\"levelsCountForBonus\": 2147483647")},
#endif
    };
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct, so it must stay in the namespace of DamageCase.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedContentTest : public ::testing::TestWithParam<DamageCase> {
  public:
    // The cases remove their own folders when they pass; the common one goes when empty.
    static void TearDownTestSuite() {
        // Removing a folder that is not empty reports an error through ec and does not throw, so
        // the folders of failed cases stay where they are.
        std::error_code ec;
        fs::remove(Scratch(), ec);
    }

  protected:
    // The process id keeps test processes running at the same time out of each other's folders. An
    // empty PW_TEST_TMP counts as unset.
    static fs::path Scratch() {
        const char* root = std::getenv("PW_TEST_TMP");
        fs::path base =
            root != nullptr && *root != '\0' ? fs::path(root) : fs::temp_directory_path();
        return base / ("damaged-content-" + std::to_string(getpid()));
    }
};

TEST_P(DamagedContentTest, EndsWithAMessageNamingTheFileOrPlaysOn) {
    const DamageCase& c = GetParam();
    // The hash gives a folder name made only of digits, whatever characters the case's name has.
    const fs::path dir = Scratch() / std::to_string(std::hash<std::string>{}(c.name));
    // A process id can come round again, so leftovers of an earlier run are cleared before the
    // copy is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path content = dir / "content";
    testing_support::LinkContentCopy(PW_SOURCE_CONTENT_DIR, content);
    c.damage(content / c.file);

    const fs::path err = dir / "stderr.txt";
    // A hang is a failure too: the game gets far more time than a healthy run needs.
    const std::string command = std::string("timeout -s KILL 120 ") + PW_GAME_EXECUTABLE +
                                " --headless --autoplay 2 --seed 1 --content-dir '" +
                                content.string() + "' --data-dir '" + (dir / "player").string() +
                                "' >'" + (dir / "stdout.txt").string() + "' 2>'" + err.string() +
                                "'";
    const int raw = std::system(command.c_str());
    // Anything but a normal exit of the command ends the test here, because WEXITSTATUS has a
    // meaning only after one.
    ASSERT_TRUE(WIFEXITED(raw));
    const int status = WEXITSTATUS(raw);
    const std::string messages = ReadAll(err);
    // A shell reports a command ended by signal n as 128 + n, so an abort shows as 128 + 6 = 134
    // and a segmentation fault as 128 + 11 = 139. Both fall outside the two accepted values.
    EXPECT_TRUE(status == 0 || status == 1)
        << "exit status " << status << " (137: hung; 134: aborted; 139: crashed)\n"
        << messages;
    // Whether the game ends or plays on around the fault, it says which file is broken.
    const std::string named = fs::path(c.file).stem().stem().string();
    // Taking the stem twice strips double extensions: "apple.prefab.json" becomes "apple.prefab"
    // and then "apple". For "Piece_0_0.mesh" the second step changes nothing.
    EXPECT_NE(messages.find(named), std::string::npos) << "no message names " << c.file << "\n"
                                                       << messages;
    // The checker is consulted only when the game stopped. A fault the game plays around is not
    // required to fail the check.
    if (status == 1) {
        EXPECT_NE(messages.find("piecewise: "), std::string::npos) << messages;
#ifdef PW_CONTENT_TOOL
        const std::string check = std::string(PW_CONTENT_TOOL) + " check --content '" +
                                  content.string() + "' >'" + (dir / "check.txt").string() +
                                  "' 2>&1";
        const int checked = std::system(check.c_str());
        EXPECT_FALSE(WIFEXITED(checked) && WEXITSTATUS(checked) == 0)
            << "the content checker passed content that stops the game\n"
            << ReadAll(dir / "check.txt");
        // The checker's two output streams were joined in check.txt, so the name may come from
        // either.
        EXPECT_NE(ReadAll(dir / "check.txt").find(named), std::string::npos)
            << "the checker's report does not name " << c.file << "\n"
            << ReadAll(dir / "check.txt");
#endif
    }
    // After a failure the folder is kept, with the damaged content and the captured output in it,
    // so that the run can be examined or repeated by hand.
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedContentTest, ::testing::ValuesIn(Cases()),
                         testing_support::CaseName());

}  // namespace
