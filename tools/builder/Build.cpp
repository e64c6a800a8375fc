/*
 * Turns voxel sources, drawn pictures and sound recipes into a staged set of content files and
 * then commits that set in one step. BuildContent makes a Builder, and its Run goes through fixed
 * stages: sources, shared materials and pictures, decorations, chunks, fixed assets, catalogue,
 * commit. The stages meet in members: SharedAssets carries the references that later chunks need,
 * and the path lists gathered by BuildSource feed WriteCatalogue. Failures are mostly collected in
 * the report instead of thrown, so one run can list many problems. Run tests that list at set
 * points and returns before the catalogue or the commit when it holds anything.
 */
#include "tools/builder/Build.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/BinaryMeshFile.h"
#include "engine/assets/MaterialFile.h"
#include "engine/assets/PrefabFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsFile.h"
#include "engine/audio/WavWriter.h"
#include "engine/render/Image.h"
#include "game/levels/Generator.h"
#include "game/levels/GeneratorPrefabsInfo.h"
#include "tools/builder/AssetPaths.h"
#include "tools/builder/Backgrounds.h"
#include "tools/builder/Catalogue.h"
#include "tools/builder/ChunkAssembler.h"
#include "tools/builder/ContentTypes.h"
#include "tools/builder/HudAssets.h"
#include "tools/builder/LevelAsset.h"
#include "tools/builder/Presentation.h"
#include "tools/builder/ResourceScope.h"
#include "tools/builder/SharedAssets.h"
#include "tools/builder/Sounds.h"
#include "tools/builder/UiArt.h"
#include "tools/builder/WinEffect.h"
#include "tools/content/Catalogue.h"
#include "tools/content/ChunkModel.h"
#include "tools/content/ContentError.h"

namespace content::builder {

namespace {

// Serves a single build. It keeps references to the options and the report, so both must outlive
// it. The report is filled along the way, which means its counts can be above zero even when the
// build fails.
class Builder {
  public:
    Builder(const BuildOptions& options, BuildReport& report)
        : options(options), report(report), output(options.contentDir) {}

    void Run();

  private:
    // Flushes after each line so that it shows before the next, possibly slow, source is worked
    // on.
    void Say(const std::string& line) {
        if (options.progress) {
            *options.progress << line << "\n" << std::flush;
        }
    }
    // Records the problem and lets the caller go on. An entry made before the commit is enough to
    // keep Run from reaching it.
    void Fail(std::string error) { report.errors.push_back(std::move(error)); }
    // Writers ask here for a file's destination instead of forming a path in the content folder
    // themselves, so that the commit in Run can handle the files as one set.
    std::filesystem::path Stage(std::string_view path, std::string_view extension) {
        return output.Stage(path, extension);
    }

    void WriteMeshes(const AssembledAsset& asset);
    void WritePrefab(const engine::Prefab& prefab);
    void WriteSettings(const engine::SettingsAsset& asset);
    void WriteMaterials();
    void WriteBackgrounds(const std::vector<VoxelSource>& sources);
    void WriteUiArt(const std::filesystem::path& sourcesDir);
    void WriteHud();
    void WriteSounds(const std::filesystem::path& sourcesDir);
    void BuildSource(const VoxelSource& source, int index, int count);
    void WriteCatalogue();
    void WritePresentation(const std::filesystem::path& sourcesDir);
    std::vector<std::string> PreviousAllChunks() const;

    const BuildOptions& options;
    BuildReport& report;
    StagedOutput output;
    // Starts with the materials alone. WriteBackgrounds adds the pictures and BuildSource adds the
    // decorations, so both have to happen before the chunks that refer to them are assembled.
    SharedAssets shared = MakeSharedMaterials();
    // Resource paths of the chunk prefabs by role, in build order.
    std::vector<std::string> levelPaths, bonusPaths, startPaths, endPaths;
    // Scenery paths by the background picture (resource path) they frame, in build order.
    std::map<std::string, std::vector<std::string>> startsByBackground, endsByBackground;
};

// Pads but never cuts: at width 26 a name of 20 characters gets six spaces, and one of 30 comes
// back unchanged.
std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Needs nothing of the asset but its mesh list, which lets WritePresentation pass in an otherwise
// empty one. A mesh that fails is reported and the rest are still written.
void Builder::WriteMeshes(const AssembledAsset& asset) {
    for (const auto& mesh : asset.meshes) {
        const auto file = Stage(mesh->ResourcePath(), engine::MESH_EXTENSION);
        if (!engine::SaveBinaryMesh(*mesh, file)) {
            Fail(file.string() + ": the mesh could not be written");
        }
    }
}

void Builder::WritePrefab(const engine::Prefab& prefab) {
    const auto file = Stage(prefab.ResourcePath(), engine::PREFAB_EXTENSION);
    if (!engine::SavePrefab(prefab.Root(), file)) {
        Fail(prefab.ResourcePath() + engine::PREFAB_EXTENSION +
             ": the prefab could not be written (see the log above)");
    }
}

void Builder::WriteSettings(const engine::SettingsAsset& asset) {
    const auto file = Stage(asset.ResourcePath(), engine::SETTINGS_EXTENSION);
    if (!engine::SaveSettingsAsset(asset, file)) {
        Fail(asset.ResourcePath() + engine::SETTINGS_EXTENSION + ": could not be written");
    }
}

void Builder::WriteMaterials() {
    for (const auto& material : {shared.partMaterial, shared.objectMaterial, shared.groundMaterial,
                                 shared.decorationMaterial}) {
        const auto file = Stage(material->ResourcePath(), engine::MATERIAL_EXTENSION);
        if (!engine::SaveMaterial(*material, file)) {
            Fail(file.string() + ": the material could not be written");
        }
    }
}

// Only the pictures some source names; an unknown name is the source's fault.
void Builder::WriteBackgrounds(const std::vector<VoxelSource>& sources) {
    std::map<std::string, std::string> used;  // name -> first source naming it
    for (const auto& source : sources) {
        if (!source.backgroundSprite.empty()) {
            // emplace keeps the entry that is already there, so a picture named by three sources
            // is painted once, and a problem with it is reported against the first of them.
            used.emplace(source.backgroundSprite, source.file);
        }
    }
    for (const auto& [name, file] : used) {
        const auto image = PaintBackground(name);
        if (!image) {
            std::string known;
            for (const auto& n : BackgroundNames()) {
                known += (known.empty() ? "" : ", ") + n;
            }
            Fail(file + ": no background picture named '" + name + "' (there are " + known + ")");
            continue;
        }
        const std::string path = BackgroundPathOf(name);
        if (!engine::WritePng(Stage(path, engine::PNG_EXTENSION), *image, false)) {
            Fail(path + engine::PNG_EXTENSION + ": could not be written");
        }
        // The sprite shares its resource path with the picture and differs from it just by
        // extension. At 100 pixels per unit a picture of 270 x 480 covers 2.7 x 4.8 units.
        engine::OrderedJson sprite = {{"texture", path}, {"pixelsPerUnit", 100}};
        if (!engine::WriteJsonFile(Stage(path, engine::SPRITE_EXTENSION), std::move(sprite))) {
            Fail(path + engine::SPRITE_EXTENSION + ": could not be written");
        }
        // Also reached when a write above failed: the recorded error already rules out a commit,
        // and the sources built next can still find the reference.
        shared.backgrounds[name] = BackgroundSpriteReference(name);
    }
}

void Builder::WriteUiArt(const std::filesystem::path& sourcesDir) {
    for (const auto& art : FindUiArt(sourcesDir)) {
        std::string error;
        const auto image = RenderSvg(art.file, error);
        if (!image) {
            Fail(error);
            continue;
        }
        const std::string path = UiSpritePath(art.name);
        if (!engine::WritePng(Stage(path, engine::PNG_EXTENSION), *image, true)) {
            Fail(path + engine::PNG_EXTENSION + ": could not be written");
        }
        engine::OrderedJson sprite = {{"texture", path}, {"pixelsPerUnit", 100}};
        if (!engine::WriteJsonFile(Stage(path, engine::SPRITE_EXTENSION), std::move(sprite))) {
            Fail(path + engine::SPRITE_EXTENSION + ": could not be written");
        }
        // Counts pictures that were rendered, including one whose files could not be written; in
        // that case the report holds an error as well.
        ++report.uiPictures;
    }
}

void Builder::WriteHud() {
    const HudAssets hud = MakeHudAssets();
    for (const auto& material : hud.materials) {
        const auto file = Stage(material->ResourcePath(), engine::MATERIAL_EXTENSION);
        if (!engine::SaveMaterial(*material, file)) {
            Fail(file.string() + ": the material could not be written");
        }
    }
    for (const auto& prefab : hud.prefabs) {
        WritePrefab(*prefab);
    }
}

// The sound effects, synthesised from their source when there is one.
void Builder::WriteSounds(const std::filesystem::path& sourcesDir) {
    const auto source = sourcesDir / SOUNDS_SOURCE;
    if (!std::filesystem::is_regular_file(source)) {
        return;
    }
    // A failed write costs one sound and the loop goes on, while a ContentError leaves the loop
    // and ends the sounds altogether. Either way Run continues with the other stages.
    try {
        for (const auto& sound : SynthesizeSounds(source)) {
            const std::string path = std::string(SOUNDS_FOLDER) + "/" + sound.name;
            std::string error;
            if (!engine::WriteWav(*sound.clip, Stage(path, ".wav"), &error)) {
                Fail(path + ".wav: " + error);
            }
        }
    } catch (const ContentError& error) {
        Fail(error.what());
    }
}

// Builds one source; index counts from 1. A ContentError or invalid_argument ends this source
// alone, so the remaining ones are still built and their errors land in the same report. Other
// exceptions pass through Run to BuildContent.
void Builder::BuildSource(const VoxelSource& source, int index, int count) {
    char counter[32];
    // The index is padded to the number of digits in count, which keeps the names in one column:
    // source 7 of 120 prints as "[  7/120] ".
    std::snprintf(counter, sizeof counter, "[%*d/%d] ",
                  static_cast<int>(std::to_string(count).size()), index, count);
    std::string line = counter + Padded(source.resourceName, 26);
    try {
        const ChunkModel model = BuildChunk(source);
        if (source.role == SourceRole::Decoration) {
            AssembledAsset asset = AssembleDecoration(model, shared);
            // An incomplete decoration is a warning and not an error, so it is still written and
            // does not hold up the commit.
            if (!asset.complete) {
                report.warnings.push_back(source.file +
                                          ": made without its BackgroundObject component (the "
                                          "game does not register one yet), so it will not move");
            }
            WriteMeshes(asset);
            WritePrefab(*asset.prefab);
            // Filed under the source's name for the chunks built later. The partition in Run sees
            // to it that decorations come before the first chunk.
            shared.decorations[source.name] = asset.prefab;
            ++report.decorations;
            line += "decoration";
        } else {
            AssembledAsset asset = AssembleChunk(model, shared);
            WriteMeshes(asset);
            WritePrefab(*asset.prefab);
            const std::string path = asset.prefab->ResourcePath();
            if (source.role == SourceRole::Level) {
                (source.type == ChunkType::Bonus ? bonusPaths : levelPaths).push_back(path);
                ++report.puzzles;
                char board[64];
                // The group is dereferenced here and in the scenery branch, so a source that is
                // not a decoration must have one by now. The first column is seven wide, so
                // "bonus" and "puzzle" leave the rest of the line aligned.
                std::snprintf(board, sizeof board, "%-7s %s  %d x %d  %d of %d parts scrambled",
                              source.type == ChunkType::Bonus ? "bonus" : "puzzle",
                              std::string(ToString(*source.group)).c_str(), model.Columns(),
                              model.Rows(), CountOffHome(model.start),
                              model.Columns() * model.Rows());
                line += board;
            } else {
                (source.role == SourceRole::Start ? startPaths : endPaths).push_back(path);
                const auto known = BackgroundNames();
                for (const auto& name : source.framedBackgrounds) {
                    if (std::find(known.begin(), known.end(), name) == known.end()) {
                        // The prefab is staged and its path listed by this time. That does no
                        // harm, because the catch below records an error and Run then returns
                        // before the catalogue is made.
                        throw ContentError(source.file, 0,
                                           "frames names no background picture '" + name + "'");
                    }
                    auto& byBackground =
                        source.role == SourceRole::Start ? startsByBackground : endsByBackground;
                    // The key is the picture's resource path, not its bare name. Scenery that
                    // frames two pictures is entered under both.
                    byBackground[BackgroundPathOf(name)].push_back(path);
                }
                ++report.scenery;
                line += std::string(ToString(source.role)) + " scenery of group " +
                        std::string(ToString(*source.group));
            }
        }
    } catch (const ContentError& error) {
        Fail(error.what());
        line += "FAILED";
    } catch (const std::invalid_argument& error) {
        Fail(source.file + ": " + error.what());
        line += "FAILED";
    }
    // Stands after the handlers so that a failed source gets its line too, ending in FAILED.
    Say(line);
}

// Reads the catalogue that is being replaced, from the content folder and not from the staged
// files. With no such file, or one that does not load as a Generator, the list is empty and
// allChunks simply takes the new build's order.
std::vector<std::string> Builder::PreviousAllChunks() const {
    const engine::AssetFile file{
        std::string(GENERATOR_PATH),
        options.contentDir / (std::string(GENERATOR_PATH) + engine::SETTINGS_EXTENSION)};
    if (!std::filesystem::is_regular_file(file.path)) {
        return {};
    }
    auto asset = std::dynamic_pointer_cast<game::Generator>(engine::LoadSettingsFile(file));
    return asset ? asset->allChunks : std::vector<std::string>();
}

// The glyphs of the 3D text and the shapes of the demo scenes.
void Builder::WritePresentation(const std::filesystem::path& sourcesDir) {
    try {
        const PresentationAssets assets = BuildPresentationAssets(sourcesDir);
        // A carrier for the meshes, so that WriteMeshes can be used as it is; its prefab is not
        // touched.
        AssembledAsset meshes;
        meshes.meshes = assets.meshes;
        WriteMeshes(meshes);
        for (const auto& prefab : assets.prefabs) {
            WritePrefab(*prefab);
        }
        for (const auto& material : assets.materials) {
            const auto file = Stage(material->ResourcePath(), engine::MATERIAL_EXTENSION);
            if (!engine::SaveMaterial(*material, file)) {
                Fail(file.string() + ": the material could not be written");
            }
        }
        // Takes it that each glyph prefab has one mesh in the list and that the rest are shapes:
        // 40 meshes and 36 prefabs print as 36 glyphs and 4 shapes. The subtraction is unsigned,
        // so there must be at least as many meshes as prefabs.
        Say("presentation: " + std::to_string(assets.prefabs.size()) + " glyphs, " +
            std::to_string(assets.meshes.size() - assets.prefabs.size()) + " shapes");
    } catch (const ContentError& error) {
        Fail(error.what());
    }
}

// Reads the staged chunks back through Resources, as the game will, and makes the
// catalogue and its authoring list of chunk assets from what was loaded.
void Builder::WriteCatalogue() {
    const std::vector<std::string> previous = PreviousAllChunks();
    // While this scope lives, Resources reads from the staging root, so the chunks loaded below
    // are the ones just written and not older copies in the content folder.
    ResourceRootScope scope(output.StagingRoot());
    // Used for nothing but PrefabByPath, the game's own lookup; the catalogue that gets written is
    // a separate object made further down.
    game::Generator generator;
    CatalogueChunks chunks;
    const std::pair<const std::vector<std::string>*, std::vector<engine::Handle<game::BaseChunk>>*>
        lists[] = {{&levelPaths, &chunks.levels},
                   {&bonusPaths, &chunks.bonus},
                   {&startPaths, &chunks.starts},
                   {&endPaths, &chunks.ends}};
    for (const auto& [paths, loaded] : lists) {
        for (const auto& path : *paths) {
            engine::Handle<game::BaseChunk> chunk = generator.PrefabByPath(path);
            if (!chunk) {
                Fail(path + engine::PREFAB_EXTENSION + ": does not load back as a chunk");
                // Goes on to the next path so that all chunks that do not load are reported
                // together; the test after the loops then stops the catalogue.
                continue;
            }
            loaded->push_back(chunk);
        }
    }
    if (!report.errors.empty()) {
        return;
    }
    for (const auto& [from, to] : {std::pair{&startsByBackground, &chunks.startsByBackground},
                                   std::pair{&endsByBackground, &chunks.endsByBackground}}) {
        // The map yields the backgrounds sorted by path, while the scenery under each one keeps
        // its build order.
        for (const auto& [background, paths] : *from) {
            to->push_back({background, paths});
        }
    }
    auto catalogue = std::make_shared<game::Generator>();
    auto prefabsInfo = std::make_shared<game::GeneratorPrefabsInfo>();
    FillCatalogue(*catalogue, *prefabsInfo, chunks, previous);
    // Must be set before WriteSettings, which derives the staged file's place from the resource
    // path. The same holds for the authoring list below.
    catalogue->SetResourcePath(std::string(GENERATOR_PATH));
    WriteSettings(*catalogue);
    prefabsInfo->SetResourcePath(std::string(GENERATOR_PREFABS_INFO_PATH));
    WriteSettings(*prefabsInfo);
}

// The report's ok flag is set by the commit at the very end, so each early return leaves it false
// and means a failed build.
void Builder::Run() {
    std::vector<VoxelSource> sources;
    const auto sourcesDir =
        options.sourcesDir.empty() ? options.contentDir / "sources" : options.sourcesDir;
    try {
        sources = LoadVoxelSources(sourcesDir);
    } catch (const ContentError& error) {
        Fail(error.what());
        return;
    }
    // The problems are gathered in full before the stop below, and at that point nothing has been
    // staged yet.
    for (const auto& problem : CatalogueProblems(sources)) {
        Fail(problem);
    }
    if (!report.errors.empty()) {
        return;
    }
    TakeGroundsFromScenery(sources);
    WriteMaterials();
    WriteBackgrounds(sources);
    WriteUiArt(sourcesDir);
    WriteSounds(sourcesDir);
    // Decorations first: chunks refer to them.
    std::stable_partition(sources.begin(), sources.end(),
                          [](const auto& s) { return s.role == SourceRole::Decoration; });
    const int count = static_cast<int>(sources.size());
    // The partition is stable, so chunks are still built in the order they were loaded. That order
    // passes into the path lists and from there to the new entries of allChunks.
    for (int i = 0; i < count; ++i) {
        BuildSource(sources[i], i + 1, count);
    }
    // Kept in a variable because the level prefab is made with the same win effect object that is
    // saved here.
    auto winEffect = MakeWinEffect();
    WritePrefab(*winEffect);
    WritePrefab(*MakeLevelPrefab(winEffect));
    WriteSettings(*MakeObjectPartSettings());
    WriteHud();
    WritePresentation(sourcesDir);
    // The catalogue is made by loading the staged chunks back, so a source that failed above would
    // leave it incomplete. Stopping here keeps the report to the real causes.
    if (!report.errors.empty()) {
        return;
    }
    WriteCatalogue();
    if (!report.errors.empty()) {
        return;
    }
    std::vector<std::string> errors;
    // Commit fills in the file statistics and hands back its own error texts, which are then moved
    // into the report beside the others.
    report.ok = output.Commit(report.files, errors);
    for (auto& error : errors) {
        Fail(std::move(error));
    }
}

}  // namespace

// The caller gets a report even when the builder throws: what Run does not catch itself, such as
// the invalid_argument of FillCatalogue, becomes an error entry here. The type registration stands
// outside the try block, so an exception from it would reach the caller.
BuildReport BuildContent(const BuildOptions& options) {
    RegisterContentTypes();
    BuildReport report;
    try {
        Builder builder(options, report);
        builder.Run();
    } catch (const std::exception& error) {
        report.errors.push_back(error.what());
        report.ok = false;
    }
    // Has the last word over the commit's result: a report with errors is not ok.
    if (!report.errors.empty()) {
        report.ok = false;
    }
    return report;
}

}  // namespace content::builder
