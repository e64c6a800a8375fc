/*
 * Loads a content folder through the game's own loaders and gathers whatever would stop or spoil
 * play as a list of problems. CheckContent points Resources at the folder, and Checker::Run then
 * goes from the catalogue to the level asset, scenes, configuration, sounds and fonts. Paths has
 * to run before Groups and Framing, because it loads the chunks into a map that those two merely
 * look up. The captured log is usually emptied just before a load, so that the text quoted in a
 * problem belongs to that load. A problem is noted and the run goes on, skipping just what depends
 * on the failed item.
 */
#include "tools/builder/Check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/FontValidation.h"
#include "game/board/BoardContent.h"
#include "game/board/Chunk.h"
#include "game/board/Level.h"
#include "game/board/ObjectPartSettings.h"
#include "game/flow/splash/SplashScreen.h"
#include "game/flow/splash/SplashScreenController.h"
#include "game/kit/RemoteConfig.h"
#include "game/levels/Generator.h"
#include "game/levels/LevelManager.h"
#include "game/ui/windows/WindowManager.h"
#include "tools/builder/AssetPaths.h"
#include "tools/builder/ChunkCheck.h"
#include "tools/builder/ContentTypes.h"
#include "tools/builder/ResourceScope.h"
#include "tools/builder/WindowCheck.h"

namespace content::builder {

namespace {

// The range test matters because the value may come from a content file: one outside the five
// groups prints as "?" instead of reading past the array.
const char* GroupName(game::ChunkGroup group) {
    static const char* NAMES[] = {"A", "B", "C", "D", "E"};
    const int index = static_cast<int>(group);
    return index >= 0 && index < 5 ? NAMES[index] : "?";
}

// The scenes the game loads, in build order, and the one that holds the level manager.
constexpr const char* SCENES[] = {"Scenes/Splash", "Scenes/Main"};
// Compared as text with the entries of SCENES, so it has to match one of them exactly or the
// manager checks in Scenes would never run.
constexpr std::string_view MAIN_SCENE = "Scenes/Main";

std::string PrefabFile(const std::string& path) {
    return path + engine::PREFAB_EXTENSION;
}

// Works inside the ResourceRootScope that CheckContent sets up, since its loads and its folder
// lookups both go by the current Resources root. It writes straight into the caller's report,
// which must outlive it.
class Checker {
  public:
    explicit Checker(CheckReport& report) : report(report) {}

    void Run();

  private:
    void Problem(const std::string& file, const std::string& what) {
        report.problems.push_back(file + ": " + what);
    }
    // The chunk at path, loaded once; none (with a problem naming where the path was found)
    // when it does not load as a chunk.
    engine::Handle<game::BaseChunk> Chunk(const std::string& path, const std::string& where);
    void Paths();
    void Groups();
    void Framing();
    void LevelAsset();
    void PartSettings();
    // What stops the game before any chunk: the scenes of the build list, the main scene's
    // level manager and its assets.
    void Scenes();
    void Splash();
    void ShippedConfiguration();
    void Sounds();
    void Fonts();

    CheckReport& report;
    // Shared by the methods that load something. A call to Take whose result is dropped is there
    // to throw away messages from earlier steps.
    LogCapture log;
    std::shared_ptr<game::Generator> generator;
    const std::string catalogueFile = std::string(GENERATOR_PATH) + engine::SETTINGS_EXTENSION;
    // Chunks that loaded, by path. Groups and Framing treat a path that is absent here as one that
    // cannot be played, without reporting it a second time.
    std::map<std::string, engine::Handle<game::BaseChunk>> chunks;
    // Paths that were tried and did not load. A path that stands in several lists is thus loaded
    // and reported once, under the first list that named it.
    std::set<std::string> failed;
    // Handed to every CheckChunk call of the run, so that what it remembers spans all the chunks
    // and not just one.
    std::set<std::string> reportedMaterials;
};

engine::Handle<game::BaseChunk> Checker::Chunk(const std::string& path, const std::string& where) {
    // Counts mentions, not assets: a chunk named in allChunks and again in its group adds two to
    // paths but one to chunks.
    ++report.paths;
    if (auto it = chunks.find(path); it != chunks.end()) {
        return it->second;
    }
    if (failed.contains(path)) {
        return nullptr;
    }
    log.Take();
    engine::Handle<game::BaseChunk> chunk = generator->PrefabByPath(path);
    if (!chunk) {
        const std::string logged = log.Take();
        Problem(catalogueFile, where + " '" + path + "' does not load as a chunk" +
                                   (logged.empty() ? "" : ":\n    " + logged));
        failed.insert(path);
        // The game turned down a chunk that loads: say in detail what is wrong with it.
        if (auto prefab = engine::Resources::Load<engine::Prefab>(path)) {
            // A rejected chunk gets its detailed problems here but stays in the failed set, so it
            // is not counted in the report's chunks and does not help to fill a group.
            if (auto rejected = prefab->Root().GetComponent<game::BaseChunk>()) {
                CheckChunk(*rejected, PrefabFile(path), report.problems, &reportedMaterials);
            }
        }
        log.Take();
        return nullptr;
    }
    chunks[path] = chunk;
    ++report.chunks;
    CheckChunk(*chunk, PrefabFile(path), report.problems, &reportedMaterials);
    return chunk;
}

// Walks the path lists of the catalogue and sends each entry through Chunk, which does the loading
// and reporting. allChunks goes first, so a broken chunk that it names is reported as, for
// example, allChunks[3] and not under a later list.
void Checker::Paths() {
    auto each = [&](const std::vector<std::string>& paths, const std::string& list) {
        for (size_t i = 0; i < paths.size(); ++i) {
            // The returned handle is not needed; the call is made for the chunk's load, its check
            // and the count.
            Chunk(paths[i], list + "[" + std::to_string(i) + "]");
        }
    };
    each(generator->allChunks, "allChunks");
    for (const auto& record : generator->chunkPathsByGroups) {
        const std::string list =
            std::string("chunkPathsByGroups (group ") + GroupName(record.chunkGroup) + ")";
        for (size_t i = 0; i < record.paths.size(); ++i) {
            const auto chunk = Chunk(record.paths[i], list + ".paths[" + std::to_string(i) + "]");
            // A null chunk has already been reported by Chunk, so the comparisons of group and
            // type are skipped for it.
            if (chunk && chunk->GetChunkGroup() != record.chunkGroup) {
                Problem(PrefabFile(record.paths[i]), std::string("stands in group ") +
                                                         GroupName(record.chunkGroup) +
                                                         " of the catalogue but is of group " +
                                                         GroupName(chunk->GetChunkGroup()));
            }
            if (chunk && chunk->GetChunkType() != game::ChunkType::Game) {
                Problem(PrefabFile(record.paths[i]), "is a bonus chunk among the ordinary ones");
            }
            // Compares the texts exactly. This also applies to a path whose chunk did not load,
            // because the entry is missing from allChunks either way.
            if (std::find(generator->allChunks.begin(), generator->allChunks.end(),
                          record.paths[i]) == generator->allChunks.end()) {
                Problem(catalogueFile, list + " names '" + record.paths[i] +
                                           "', which allChunks lacks (a saved choice of it would "
                                           "be thrown away)");
            }
        }
    }
    for (auto* records : {&generator->startChunks, &generator->endChunks}) {
        // Both lists have the same record type, so the address tells which of the two this is and
        // gives the name used in the message.
        const std::string list = records == &generator->startChunks ? "startChunks" : "endChunks";
        for (const auto& record : *records) {
            each(record.paths, list + " (group " + GroupName(record.chunkGroup) + ")");
        }
    }
    for (auto* records : {&generator->startChunksByBackground, &generator->endChunksByBackground}) {
        const std::string list = records == &generator->startChunksByBackground
                                     ? "startChunksByBackground"
                                     : "endChunksByBackground";
        for (const auto& record : *records) {
            each(record.paths, list + " (" + record.background + ")");
        }
    }
    each(generator->bonusChunkPaths, "bonusChunkPaths");
    each(generator->pregeneratedBonusChunksPaths, "pregeneratedBonusChunksPaths");
    for (const std::vector<std::string>* list :
         {&generator->bonusChunkPaths, &generator->pregeneratedBonusChunksPaths}) {
        for (const auto& path : *list) {
            // Looks in the map instead of calling Chunk again: the count of paths does not rise a
            // second time, and chunks that failed to load are passed over.
            if (auto it = chunks.find(path);
                it != chunks.end() && it->second->GetChunkType() != game::ChunkType::Bonus) {
                Problem(PrefabFile(path), "is listed as a bonus level but is not a bonus chunk");
            }
        }
    }
    for (size_t i = 0; i < generator->pregeneratedChunksPaths.size(); ++i) {
        each(generator->pregeneratedChunksPaths[i].paths,
             "pregeneratedChunksPaths[" + std::to_string(i) + "].paths");
    }
    std::set<std::string> unique;
    for (const auto& path : generator->allChunks) {
        // The first occurrence is accepted and each further one reported, so a path that stands
        // there three times gives two problems.
        if (!unique.insert(path).second) {
            Problem(catalogueFile,
                    "allChunks names '" + path + "' twice: remote indices would be ambiguous");
        }
    }
}

// Every group the sequence names must exist and hold as many chunks as a level may ask for.
void Checker::Groups() {
    if (generator->levelsCountForGroup < 1) {
        Problem(catalogueFile, "levelsCountForGroup must be at least 1");
    }
    if (generator->chunkGroupsSequence.empty()) {
        Problem(catalogueFile, "chunkGroupsSequence is empty");
    }
    const auto& count = generator->chunksCountInfo;
    // Takes the larger of the two bounds, so the demand is right even if they are swapped: a range
    // of 1 to 3 needs three chunks in each group of the sequence.
    const int needed = std::max(count.minChunksCount, count.maxChunksCount);
    if (count.minChunksCount < 1) {
        Problem(catalogueFile, "chunksCountInfo.minChunksCount must be at least 1");
    }
    std::set<game::ChunkGroup> done;
    for (const game::ChunkGroup group : generator->chunkGroupsSequence) {
        // A sequence may name a group more than once, as the one FillCatalogue writes does with C,
        // D and E; each group is examined and reported once.
        if (!done.insert(group).second) {
            continue;
        }
        const auto record =
            std::find_if(generator->chunkPathsByGroups.begin(), generator->chunkPathsByGroups.end(),
                         [&](const auto& r) { return r.chunkGroup == group; });
        if (record == generator->chunkPathsByGroups.end()) {
            Problem(catalogueFile, std::string("chunkGroupsSequence names group ") +
                                       GroupName(group) + ", which chunkPathsByGroups lacks");
            continue;
        }
        int loadable = 0;
        for (const auto& path : record->paths) {
            // Counts what Paths managed to load, not what the record lists: with three paths of
            // which one is broken, the group holds two.
            loadable += chunks.contains(path) ? 1 : 0;
        }
        if (loadable < needed) {
            Problem(catalogueFile, std::string("group ") + GroupName(group) + " holds " +
                                       std::to_string(loadable) +
                                       " loadable chunk(s), but a level "
                                       "may ask for " +
                                       std::to_string(needed));
        }
    }
}

// Start and end chunks frame a level by the group of its last chunk: every group that can
// end a level needs both.
void Checker::Framing() {
    // Collected from the chunks themselves and not from the records they stand in, so a chunk
    // filed under the wrong group counts with its real one.
    std::set<game::ChunkGroup> last;
    // Every loaded chunk of a group record counts as a possible last chunk of a level. The
    // pregenerated levels further down have a fixed order, so there just the final path of each
    // matters.
    for (const auto& record : generator->chunkPathsByGroups) {
        for (const auto& path : record.paths) {
            if (auto it = chunks.find(path); it != chunks.end()) {
                last.insert(it->second->GetChunkGroup());
            }
        }
    }
    for (const auto* list :
         {&generator->bonusChunkPaths, &generator->pregeneratedBonusChunksPaths}) {
        for (const auto& path : *list) {
            if (auto it = chunks.find(path); it != chunks.end()) {
                last.insert(it->second->GetChunkGroup());
            }
        }
    }
    for (const auto& level : generator->pregeneratedChunksPaths) {
        if (!level.paths.empty()) {
            if (auto it = chunks.find(level.paths.back()); it != chunks.end()) {
                last.insert(it->second->GetChunkGroup());
            }
        }
    }
    for (auto* records : {&generator->startChunks, &generator->endChunks}) {
        // A catalogue with no start chunks at all, or no end chunks at all, is accepted. Once such
        // a list has records, though, a group missing from it is a gap.
        if (records->empty()) {
            continue;
        }
        const std::string list = records == &generator->startChunks ? "startChunks" : "endChunks";
        for (const game::ChunkGroup group : last) {
            const auto record = std::find_if(records->begin(), records->end(),
                                             [&](const auto& r) { return r.chunkGroup == group; });
            // A record that exists but lists no paths is as useless to a level as a missing one,
            // so both give the same problem.
            if (record == records->end() || record->paths.empty()) {
                Problem(catalogueFile, list + " has no chunk of group " + GroupName(group) +
                                           ", which can end a level");
            }
        }
    }
}

// Each step needs the one before it: without a prefab there is no root to search, and without a
// Level there is no board to test, so the method returns at the first of these failures.
void Checker::LevelAsset() {
    const std::string file = PrefabFile(std::string(LEVEL_PATH));
    log.Take();
    auto prefab = engine::Resources::Load<engine::Prefab>(LEVEL_PATH);
    if (!prefab) {
        Problem(file, "does not load:\n    " + log.Take());
        return;
    }
    const auto level = prefab->Root().GetComponent<game::Level>();
    if (!level) {
        Problem(file, "its root has no Level component");
        return;
    }
    // The very checks the game makes when it takes the level asset.
    for (const std::string& problem : game::LevelBoardProblems(*level)) {
        Problem(file, problem);
    }
}

void Checker::Scenes() {
    // A folder built from the voxel sources alone (no hand-made scenes yet) has nothing to
    // check here; a content folder with its scenes must have them all.
    std::error_code folderError;
    // The error_code overload makes an absent or unreadable folder answer false instead of
    // throwing, which would end the whole check.
    if (!std::filesystem::is_directory(engine::Resources::Root() / "Scenes", folderError)) {
        return;
    }
    for (const char* scene : SCENES) {
        const std::string file = std::string(scene) + engine::SCENE_EXTENSION;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(engine::Resources::Root() / file, ec)) {
            Problem(file, "is missing (the game loads it at start)");
            // Moves on to the next scene, so a missing splash scene does not hide problems in the
            // main one.
            continue;
        }
        log.Take();
        std::optional<engine::SceneRoots> roots = engine::ReadScene(scene);
        if (!roots) {
            Problem(file, "does not load:\n    " + log.Take());
            continue;
        }
        // The splash scene merely has to exist and load; the managers looked for below belong to
        // the main scene.
        if (std::string_view(scene) != MAIN_SCENE) {
            continue;
        }
        engine::Handle<game::LevelManager> manager;
        for (const auto& root : *roots) {
            // Keeps the first manager found in root order; once it is set, the remaining roots are
            // not searched. The window manager is looked for in the same way.
            if (!manager) {
                manager = root->GetComponentInChildren<game::LevelManager>(true);
            }
        }
        if (!manager) {
            Problem(file, "has no LevelManager");
            continue;
        }
        // The fields have different types, so each is first reduced to whether it is set. The loop
        // can then report every unset one by name instead of stopping at the first.
        const std::pair<const char*, bool> fields[] = {
            {"generator", manager->generator != nullptr},
            {"levelInfoByType", manager->levelInfoByType != nullptr},
            {"baseLevelPrefab", manager->baseLevelPrefab != nullptr},
            {"levelByChunkGenerator", static_cast<bool>(manager->levelByChunkGenerator)},
        };
        for (const auto& [field, set] : fields) {
            if (!set) {
                Problem(file, std::string("LevelManager.") + field + " is not set");
            }
        }
        engine::Handle<game::WindowManager> windows;
        for (const auto& root : *roots) {
            if (!windows) {
                windows = root->GetComponentInChildren<game::WindowManager>(true);
            }
        }
        if (!windows) {
            Problem(file, "has no WindowManager");
        } else {
            // Adds its findings directly to the report, under the scene's file name.
            CheckWindowList(*windows, file, report.problems);
        }
    }
}

// The splash scene instantiates this asset, and its SplashScreen loads the main scene.
void Checker::Splash() {
    std::error_code folderError;
    // Follows the same rule as Scenes: a folder without scenes is not asked for a splash screen
    // either.
    if (!std::filesystem::is_directory(engine::Resources::Root() / "Scenes", folderError)) {
        return;
    }
    const std::string path(game::SplashScreenController::SPLASH_SCREEN_PATH);
    const std::string file = PrefabFile(path);
    log.Take();
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        const std::string logged = log.Take();
        Problem(file, "does not load (the game cannot start without it)" +
                          (logged.empty() ? "" : ":\n    " + logged));
    } else if (!prefab->Root().GetComponentInChildren<game::SplashScreen>(true)) {
        Problem(file, "carries no SplashScreen (nothing would load the main scene)");
    }
}

// The remote configuration shipped with the game (tavkit_<key>.json at the root), read as
// the kit reads it: a value out of its range makes the kit refuse the whole copy.
void Checker::ShippedConfiguration() {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception. Subfolders are not entered, so a configuration counts just at the root.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root(), ec)) {
        const std::string name = entry.path().filename().string();
        // Both ends of the name must fit: tavkit_levels.json is read, while tavkit_levels.txt and
        // levels.json are passed over.
        if (!entry.is_regular_file() || !name.starts_with("tavkit_") || !name.ends_with(".json")) {
            continue;
        }
        // Opened in binary mode so that the parser gets the bytes as they are stored, without
        // line-end translation.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        std::string error;
        if (!game::RemoteConfig::Parse(text, error)) {
            Problem(name, "the kit refuses this configuration: " + error);
        }
    }
}

void Checker::Sounds() {
    std::error_code ec;
    const std::filesystem::path folder = engine::Resources::Root() / "Sounds";
    // Having no Sounds folder is no problem: the loop is then empty and nothing is reported.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The comparison is case-sensitive, so a file ending in .WAV is not examined.
        if (entry.path().extension() != ".wav") {
            continue;
        }
        std::string error;
        if (!engine::AudioClip::LoadWav(entry.path(), &error)) {
            Problem("Sounds/" + entry.path().filename().string(), "does not play: " + error);
        }
    }
}

// A font is read by the text renderer when first drawn; a file that is no font, or a
// damaged one the renderer would refuse, ends there.
void Checker::Fonts() {
    std::error_code ec;
    const std::filesystem::path folder = engine::Resources::Root() / "Fonts";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".ttf") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses round the first iterator are needed: without them the line would
        // declare a function named bytes instead of reading the file.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        // An empty text from ValidateFont means that it found no fault; otherwise the text becomes
        // the end of the message.
        if (const std::string fault = engine::ValidateFont(bytes); !fault.empty()) {
            Problem("Fonts/" + entry.path().filename().string(),
                    "is not a TrueType font the game can read: " + fault);
        }
    }
}

void Checker::PartSettings() {
    const std::string file = std::string(OBJECT_PART_SETTINGS_PATH) + engine::SETTINGS_EXTENSION;
    log.Take();
    if (!engine::Resources::Load<game::ObjectPartSettings>(OBJECT_PART_SETTINGS_PATH)) {
        Problem(file, "does not load (the lock animation needs it):\n    " + log.Take());
    }
}

// The checks after the catalogue part do not use the generator, so they run even when it did not
// load and one report covers as much of the folder as possible.
void Checker::Run() {
    generator = engine::Resources::Load<game::Generator>(GENERATOR_PATH);
    if (!generator) {
        Problem(catalogueFile, "the catalogue does not load:\n    " + log.Take());
    } else {
        generator->Initialize();
        for (const std::string& problem : generator->ContentProblems()) {
            Problem(catalogueFile, problem);
        }
        Paths();
        Groups();
        Framing();
    }
    LevelAsset();
    PartSettings();
    Scenes();
    Splash();
    ShippedConfiguration();
    Sounds();
    Fonts();
}

}  // namespace

// Returns a list of findings and does not change the content it reads. A missing folder is
// answered at once with a single problem, before Resources is pointed anywhere.
CheckReport CheckContent(const std::filesystem::path& contentDir) {
    RegisterContentTypes();
    CheckReport report;
    if (!std::filesystem::is_directory(contentDir)) {
        report.problems.push_back(contentDir.string() + ": no such content folder");
        return report;
    }
    // Declared before the checker and so destroyed after it, which keeps the root in place for as
    // long as the checker and its handles exist. The window check below still runs under it too.
    ResourceRootScope scope(contentDir);
    Checker checker(report);
    checker.Run();
    // Comes after the checker, so its problems stand behind the others in the list; the returned
    // value goes into the report by itself.
    report.windows = CheckWindowAssets(contentDir, report.problems);
    return report;
}

}  // namespace content::builder
