/*
 * Feeds damaged content files to the resource loader and checks that each load fails with an error
 * precise enough to find the fault. Each row of a table gives the files to write, the path to load
 * and pieces of the expected messages; one parameterised test puts the files in a temporary
 * folder, makes that folder the resource root, loads, and searches the logged errors. The root is
 * shared by every load, so it has to be set after the files are written and before the load. A
 * separate test covers misspelt keys, which log a warning and let the load succeed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "AssetTestSupport.h"
#include "engine/core/Engine.h"
#include "support/CaseName.h"
#include "support/DamagedFiles.h"

namespace assets_test {
namespace {

// A prefab with one Mover on the root whose fields are given.
std::string MoverPrefab(const std::string& fields) {
    // The fields are spliced in as raw text, so they must be a complete JSON object, and a number
    // such as 1e400 reaches the parser exactly as written. The fixed ids matter to the reference
    // cases: 1 is the root object and 2 is the Mover itself, so 99 points at nothing, and in the
    // list [1, 2] the error is expected at index 1.
    return R"({"root": {"id": 1, "name": "R", "components": [{"type": "Mover", "id": 2, "fields": )" +
           fields + "}]}}";
}

using testing_support::NestedPrefab;
using testing_support::PngHeader;

// One row of the table: what lies on disk, what is asked for, and what the log must say.
struct MalformedCase {
    const char* name;
    // Maps a path inside the temporary folder to the file's whole content. The content is a
    // std::string so that it can hold zero bytes, as the picture cases need. It stays empty where
    // the path to load is itself the fault.
    std::map<std::string, std::string> files;
    // A resource path, written without the file's extension.
    const char* load;
    // Each list must be contained in one logged error.
    std::vector<std::vector<std::string>> expected;
};

// Several values sit just past a limit. 4294967298 is 2^32 + 2 and would turn into 2 if cut to 32
// bits; 18446744073709551615 is 2^64 - 1, too large even for a signed 64-bit integer. 1e39 fits a
// double but not a float, so the field reports it, while 1e400 fits neither and already fails as
// JSON. The sprite rect starts at 3 and is 2 wide, reaching 5 on a texture 4 wide. Column 23 is
// the brace after the stray comma. A row with several lists needs all those errors from a single
// load.
const std::vector<MalformedCase> MALFORMED_CASES = {
    {"wrong field type",
     {{"Bad.prefab.json",
       R"({"root": {"name": "R", "children": [{"name": "C", "components": [
           {"type": "Mover", "fields": {"speed": "fast"}}]}]}})"}},
     "Bad",
     {{"Bad.prefab.json: /root/children/0/components/0/fields/speed: expected a number"}}},
    {"wrong record field type",
     {{"Bad.prefab.json", MoverPrefab(R"({"timing": {"duration": [1]}})")}},
     "Bad",
     {{"Bad.prefab.json", "/root/components/0/fields/timing/duration", "expected a number"}}},
    {"unknown component type",
     {{"Bad.prefab.json", R"({"root": {"components": [{"type": "Rocket"}]}})"}},
     "Bad",
     {{"Bad.prefab.json", "/root/components/0/type", "unknown component type 'Rocket'"}}},
    {"dangling local id",
     {{"Bad.prefab.json", MoverPrefab(R"({"target": {"ref": 99}})")}},
     "Bad",
     {{"Bad.prefab.json", "/root/components/0/fields/target", "no object or component has id 99"}}},
    {"reference of the wrong type in a list",
     {{"Bad.prefab.json", MoverPrefab(R"({"waypoints": [{"ref": 1}, {"ref": 2}]})")}},
     "Bad",
     {{"Bad.prefab.json", "/root/components/0/fields/waypoints/1", "wrong type"}}},
    {"malformed reference",
     {{"Bad.prefab.json", MoverPrefab(R"({"partner": 2})")}},
     "Bad",
     {{"/root/components/0/fields/partner", R"(expected an object reference {"ref": <id>})"}}},
    {"missing referenced asset",
     {{"Bad.prefab.json", MoverPrefab(R"({"mesh": {"asset": "Meshes/none"}})")}},
     "Bad",
     {{"Bad.prefab.json", "/root/components/0/fields/mesh",
       "no asset at resource path 'Meshes/none'"}}},
    {"referenced asset of the wrong type",
     {{"Bad.prefab.json", MoverPrefab(R"({"mesh": {"asset": "Note"}})")}, {"Note.txt", "hi"}},
     "Bad",
     {{"/root/components/0/fields/mesh", "'Note' is of type engine::TextAsset, not engine::Mesh",
       "there is no file Note.mesh"}}},
    // The messages say what is missing, not something else that happens to be there.
    {"sprite file missing beside its picture",
     {{"Bad.prefab.json", MoverPrefab(R"({"mesh": {"asset": "Coin"}})")}},
     "Bad",
     {{"/root/components/0/fields/mesh", "'Coin' is of type engine::Texture, not engine::Mesh"}}},
    {"sprite whose picture is missing",
     {{"Bad.prefab.json", MoverPrefab(R"({"mesh": {"asset": "Sky"}})")},
      {"Sky.sprite.json", R"({"texture": "Sky"})"}},
     "Bad",
     {{"Sky.sprite.json: /texture",
       "no asset at resource path 'Sky' for an engine::Texture (no file Sky.png)"}}},
    {"material naming a sprite for its texture",
     {{"Bad.mat.json", R"({"shader": "Lit", "textures": {"_MainTex": "Sky"}})"},
      {"Sky.sprite.json", R"({"texture": "Coin"})"}},
     "Bad",
     {{"Bad.mat.json: /textures/_MainTex",
       "'Sky' is of type engine::Sprite, not engine::Texture (there is no file Sky.png)"}}},
    {"broken referenced asset",
     {{"Bad.prefab.json", MoverPrefab(R"({"mesh": {"asset": "Broken"}})")},
      {"Broken.mesh.json", R"({"positions": [0, 0, 0, 1, 0, 0], "subMeshes": [[0, 1, 2]]})"}},
     "Bad",
     {{"Broken.mesh.json: /subMeshes/0/2: expected a vertex index below 2"},
      {"Bad.prefab.json", "/root/components/0/fields/mesh", "'Broken' could not be loaded"}}},
    {"prefab that contains itself",
     {{"Bad.prefab.json", MoverPrefab(R"({"spawn": {"asset": "Bad"}})")}},
     "Bad",
     {{"Bad.prefab.json", "/root/components/0/fields/spawn", "refers back to itself"}}},
    {"bad JSON syntax",
     {{"Bad.prefab.json", R"({"root": {"name": "R",}})"}},
     "Bad",
     {{"Bad.prefab.json: invalid JSON", "line 1, column 23"}}},
    {"not a prefab",
     {{"Bad.prefab.json", R"([{"name": "R"}])"}},
     "Bad",
     {{"Bad.prefab.json", "expected a prefab"}}},
    {"id used twice",
     {{"Bad.prefab.json", R"({"root": {"id": 1, "children": [{"id": 1}]}})"}},
     "Bad",
     {{"/root/children/0/id", "used twice"}}},
    {"bad placement and layer",
     {{"Bad.prefab.json",
       R"({"root": {"rotation": [1, 2], "scale": "big", "layer": 40, "active": 1}})"}},
     "Bad",
     {{"/root/rotation", "Euler angles"},
      {"/root/scale", "3 numbers"},
      {"/root/layer", "0..31"},
      {"/root/active", "boolean"}}},
    {"path escaping the root", {}, "../Bad", {{"'../Bad'", "'..'"}}},
    {"absolute path", {}, "/etc/passwd", {{"'/etc/passwd'", "absolute"}}},
    {"unknown settings type",
     {{"Bad.asset.json", R"({"type": "Nope", "fields": {}})"}},
     "Bad",
     {{"Bad.asset.json: /type: unknown settings asset type 'Nope'"}}},
    {"settings field of the wrong type",
     {{"Bad.asset.json", R"({"type": "TestSettings", "fields": {"paths": ["a", 3]}})"}},
     "Bad",
     {{"Bad.asset.json: /fields/paths/1: expected a string"}}},
    {"object reference in a settings asset",
     {{"Bad.asset.json", R"({"type": "TestSettings", "fields": {"mesh": {"ref": 1}}})"}},
     "Bad",
     {{"Bad.asset.json: /fields/mesh", "expected an asset reference"}}},
    {"mesh with uneven attributes",
     {{"Bad.mesh.json", R"({"positions": [0, 0, 0, 1, 0, 0], "uvs": [0, 0]})"}},
     "Bad",
     {{"Bad.mesh.json: /uvs: has 1 entries for 2 vertices"}}},
    {"material with a missing texture",
     {{"Bad.mat.json", R"({"shader": "Lit", "textures": {"_MainTex": "Nope/none"}})"}},
     "Bad",
     {{"Bad.mat.json: /textures/_MainTex", "Nope/none"}}},
    {"sprite outside its texture",
     {{"Bad.sprite.json", R"({"texture": "Coin", "rect": [3, 0, 2, 2]})"}},
     "Bad",
     {{"Bad.sprite.json: /rect", "outside the 4 x 2 texture"}}},
    {"picture that is not a picture",
     {{"Bad.png", "not a png"}},
     "Bad",
     {{"Bad.png", "cannot decode"}}},
    {"picture larger than the cap",
     {{"Bad.png", PngHeader(16384, 16384)}},
     "Bad",
     {{"Bad.png", "16384x16384", "larger than 4096"}}},
    {"picture with an empty data chunk",
     {{"Bad.png", PngHeader(4, 4) + std::string("\0\0\0\0IDAT\0\0\0\0", 12)}},
     "Bad",
     {{"Bad.png", "cannot decode"}}},
    {"number too large for any type",
     {{"Bad.prefab.json", MoverPrefab(R"({"speed": 1e400})")}},
     "Bad",
     {{"Bad.prefab.json: invalid JSON", "1e400"}}},
    {"integer wider than 32 bits",
     {{"Bad.prefab.json", MoverPrefab(R"({"count": 4294967298})")}},
     "Bad",
     {{"Bad.prefab.json: /root/components/0/fields/count", "out of range", "4294967298"}}},
    {"integer wider than 64 bits",
     {{"Bad.prefab.json", MoverPrefab(R"({"count": 18446744073709551615})")}},
     "Bad",
     {{"Bad.prefab.json: /root/components/0/fields/count", "out of range"}}},
    {"float past the float range",
     {{"Bad.prefab.json", MoverPrefab(R"({"speed": 1e39})")}},
     "Bad",
     {{"Bad.prefab.json: /root/components/0/fields/speed", "out of range for a float"}}},
    {"vector past the float range",
     {{"Bad.prefab.json", MoverPrefab(R"({"offset": [0, -1e39, 0]})")}},
     "Bad",
     {{"Bad.prefab.json: /root/components/0/fields/offset", "finite numbers"}}},
    {"position past the float range",
     {{"Bad.prefab.json", R"({"root": {"position": [1e39, 0, 0]}})"}},
     "Bad",
     {{"Bad.prefab.json: /root/position", "3 numbers"}}},
    {"objects nested too deep",
     {{"Bad.prefab.json", NestedPrefab(100)}},
     "Bad",
     {{"Bad.prefab.json", "nest deeper than 64"}}},
    {"JSON nested far too deep",
     {{"Bad.prefab.json", NestedPrefab(100000)}},
     "Bad",
     {{"Bad.prefab.json", "nest deeper than 256"}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MalformedCase. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

// AssetTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MalformedAssetTest : public AssetTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedAssetTest, LoadFailsNamingTheFileAndTheField) {
    const MalformedCase& c = GetParam();
    TempFolder folder("malformed");
    for (const auto& [name, text] : c.files) {
        folder.Write(name, text);
    }
    // Some rows use Coin as a picture that has no sprite file beside it. copy_file throws when the
    // target exists, so no row may supply its own Coin.png.
    std::filesystem::copy_file(FIXTURES / "UI/coin.png", folder.Path() / "Coin.png");
    Resources::SetRoot(folder.Path());
    // Created before the load, so that objects left behind in the active scene by a failed load
    // would show in the root count at the end.
    Engine engine;

    // Asking for the base type lets the same call serve prefabs, meshes, materials, sprites,
    // pictures and settings.
    EXPECT_EQ(Resources::Load<Asset>(c.load), nullptr);
    for (const auto& parts : c.expected) {
        // EXPECT keeps going, so one run shows every missing message. Errors beyond the expected
        // ones do not fail the test.
        EXPECT_TRUE(HasError(parts))
            << "expected an error with " << ::testing::PrintToString(parts) << "\ngot:\n"
            << Errors();
    }
    // Failed loads are not cached, and nothing was put into a scene.
    EXPECT_EQ(Resources::FindLoaded<Prefab>().size(), 0u);
    EXPECT_EQ(engine.ActiveScene().RootCount(), 0u);
}

// Without the last argument GoogleTest would name the cases by their index in the table.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedAssetTest, ::testing::ValuesIn(MALFORMED_CASES),
                         testing_support::CaseName());

using UnknownKeyTest = AssetTest;

// Misspelt keys are not fatal, but they are not passed over in silence either.
TEST_F(UnknownKeyTest, MisspeltKeysAreWarnedAbout) {
    TempFolder folder("unknown-keys");
    // Both misspellings are deliberate, one on an object and one among a component's fields;
    // correcting either would remove its warning.
    folder.Write(
        "P.prefab.json",
        R"({"root": {"postion": [1, 2, 3], "components": [{"type": "Mover", "fields": {"sped": 3}}]}})");
    Resources::SetRoot(folder.Path());
    auto prefab = Resources::Load<Prefab>("P");
    ASSERT_TRUE(prefab) << Errors();
    // This has to be an ASSERT because the next checks index the list. The exact count also shows
    // that the correctly spelt keys cause no warning.
    ASSERT_EQ(warnings.size(), 2u);
    // The order is part of the check: the object's own keys are reported before those of its
    // components.
    EXPECT_NE(warnings[0].find("P.prefab.json: /root: unknown key 'postion'"), std::string::npos);
    EXPECT_NE(
        warnings[1].find("/root/components/0/fields: the component Mover has no field 'sped'"),
        std::string::npos)
        << warnings[1];
}

}  // namespace
}  // namespace assets_test
