/*
 * Fills the game's chunk catalogue and its authoring list from chunk handles that are already
 * loaded. FillCatalogue first turns down chunks without an asset file, then has FillPrefabsInfo
 * choose and sort the prefabs, and derives the pregenerated, bonus, start and end entries from
 * that result. The group lists and allChunks come straight from the given chunks. Order matters at
 * the end: the sample texts name chunks by their index in allChunks, so that list has to be
 * complete before they are written.
 */
#include "tools/builder/Catalogue.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "game/board/Chunk.h"
#include "tools/builder/AssetFiles.h"
#include "tools/builder/Curves.h"

namespace content::builder {

namespace {

using ChunkList = std::vector<engine::Handle<game::BaseChunk>>;

// Keeps the order of the chunks. The handles are dereferenced untested, which relies on the check
// at the top of FillCatalogue.
std::vector<std::string> PathsOf(const ChunkList& chunks) {
    std::vector<std::string> paths;
    for (const auto& chunk : chunks) {
        paths.push_back(ResourcePathOf(*chunk));
    }
    return paths;
}

// Adds up the parts column by column, so four columns of five parts give 20. A chunk that is no
// game::Chunk has no such grid and counts as 0, which sorts it to the front in EasiestFirst.
int CellsOf(const game::BaseChunk& chunk) {
    const auto* puzzle = dynamic_cast<const game::Chunk*>(&chunk);
    if (!puzzle) {
        return 0;
    }
    int cells = 0;
    for (const auto& column : puzzle->allParts) {
        cells += column.Count();
    }
    return cells;
}

// Smallest boards first, then the easier ones; the name settles ties.
ChunkList EasiestFirst(ChunkList chunks) {
    std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) {
        const auto key = [](const game::BaseChunk& c) {
            // Compared from left to right: a board of 12 cells comes before one of 20 whatever
            // their complexity, which decides between boards of equal size. Since the path is part
            // of the key, chunks with different paths never tie, and the result does not depend on
            // build order.
            return std::tuple(CellsOf(c), static_cast<int>(c.GetChunkComplexityType()),
                              ResourcePathOf(c));
        };
        return key(*a) < key(*b);
    });
    return chunks;
}

// Takes the old paths that still exist in their old order, then appends those not placed yet. With
// previous {a, b} and current {c, b, a} the result is {a, b, c}, so a and b keep the indices 0 and
// 1. The placed set drops repeats from both lists.
std::vector<std::string> StableAllChunks(const std::vector<std::string>& previous,
                                         const std::vector<std::string>& current) {
    const std::set<std::string> wanted(current.begin(), current.end());
    std::vector<std::string> all;
    std::set<std::string> placed;
    for (const auto& path : previous) {
        if (wanted.contains(path) && placed.insert(path).second) {
            all.push_back(path);
        }
    }
    for (const auto& path : current) {
        if (placed.insert(path).second) {
            all.push_back(path);
        }
    }
    return all;
}

// Writes a level as indices into all: with all {a, b, c} the level {c, a} becomes "2,0". Each path
// must occur in all, since one that does not would come out as the size of the list.
std::string IndexText(const std::vector<std::string>& all, const std::vector<std::string>& level) {
    std::string text;
    for (const auto& path : level) {
        const auto it = std::find(all.begin(), all.end(), path);
        if (!text.empty()) {
            text += ",";
        }
        text += std::to_string(it - all.begin());
    }
    return text;
}

// Joins levels with semicolons: with all {a, b, c} the levels {a} and {c, b} become "0;2,1".
std::string LevelsText(const std::vector<std::string>& all,
                       const std::vector<std::vector<std::string>>& levels) {
    std::string text;
    for (const auto& level : levels) {
        if (!text.empty()) {
            text += ";";
        }
        text += IndexText(all, level);
    }
    return text;
}

// Sample texts for the debug window: the whole catalogue in order, one chunk of each group,
// and the hardest boards first.
std::vector<std::string> TestTexts(const std::vector<std::string>& all, const ChunkList& levels) {
    std::vector<std::vector<std::string>> everything, perGroup, hardest;
    std::set<game::ChunkGroup> seen;
    for (const auto& chunk : levels) {
        everything.push_back({ResourcePathOf(*chunk)});
        if (seen.insert(chunk->GetChunkGroup()).second) {
            perGroup.push_back({ResourcePathOf(*chunk)});
        }
    }
    // Reversing the easiest-first order turns round complexity and name as well as size. At most
    // ten boards are taken from it, fewer when there are fewer levels.
    ChunkList hard = EasiestFirst(levels);
    std::reverse(hard.begin(), hard.end());
    for (size_t i = 0; i < hard.size() && i < 10; ++i) {
        hardest.push_back({ResourcePathOf(*hard[i])});
    }
    return {LevelsText(all, everything), LevelsText(all, perGroup), LevelsText(all, hardest)};
}

using PrefabList = std::vector<std::shared_ptr<engine::Prefab>>;

PrefabList PrefabsOf(const ChunkList& chunks) {
    PrefabList prefabs;
    for (const auto& chunk : chunks) {
        prefabs.push_back(LoadedPrefabOf(chunk->Owner()));
    }
    return prefabs;
}

// The way back from PrefabsOf: finds the chunk on each prefab's root, in the same order.
ChunkList ChunksOf(const PrefabList& prefabs) {
    ChunkList chunks;
    for (const auto& prefab : prefabs) {
        chunks.push_back(prefab->Root().GetComponent<game::BaseChunk>());
    }
    return chunks;
}

// The pregenerated levels are the easiest boards, one chunk each; the bonus levels follow the
// same order. The test chunks are the first chunk of each group.
void FillPrefabsInfo(game::GeneratorPrefabsInfo& info, const CatalogueChunks& chunks) {
    info.isTest = false;
    info.insertedLevelNumber = 0;
    // Cleared because the loop below appends; an info object that was filled before would
    // otherwise keep its old levels in front.
    info.pregeneratedChunks.clear();
    const ChunkList firstLevels = EasiestFirst(chunks.levels);
    for (size_t i = 0; i < firstLevels.size() && i < PREGENERATED_LEVELS; ++i) {
        // One inner list per level, holding a single prefab. With fewer than PREGENERATED_LEVELS
        // boards there are simply fewer levels.
        info.pregeneratedChunks.push_back({PrefabsOf({firstLevels[i]})});
    }
    info.pregeneratedBonusChunks = PrefabsOf(EasiestFirst(chunks.bonus));
    info.startChunks = PrefabsOf(chunks.starts);
    info.endChunks = PrefabsOf(chunks.ends);
    ChunkList firstOfEachGroup;
    std::set<game::ChunkGroup> seen;
    for (const auto& chunk : chunks.levels) {
        if (seen.insert(chunk->GetChunkGroup()).second) {
            firstOfEachGroup.push_back(chunk);
        }
    }
    info.testChunks = PrefabsOf(firstOfEachGroup);
}

}  // namespace

std::string ResourcePathOf(const game::BaseChunk& chunk) {
    const auto file = AssetFilePathOf(chunk.Owner());
    return file ? game::Generator::RemovePrePathFromPath(*file) : std::string();
}

void FillCatalogue(game::Generator& generator, game::GeneratorPrefabsInfo& prefabsInfo,
                   const CatalogueChunks& chunks,
                   const std::vector<std::string>& previousAllChunks) {
    // Checks every handle before anything is changed, so when this throws both output objects are
    // still as the caller passed them.
    for (const ChunkList* list : {&chunks.levels, &chunks.bonus, &chunks.starts, &chunks.ends}) {
        for (const auto& chunk : *list) {
            if (!chunk || ResourcePathOf(*chunk).empty()) {
                throw std::invalid_argument("a catalogue chunk comes from no loaded asset");
            }
        }
    }
    // The game's authoring operations find asset files through these hooks.
    PrefabHooksScope hooks;
    // Comes first because the catalogue entries below are read back out of this object.
    FillPrefabsInfo(prefabsInfo, chunks);

    // Chunks paths.
    generator.pregeneratedChunksPaths.clear();
    // Iterates by value on purpose: the prefix is removed in place, and the copy leaves the
    // authoring list's own data out of it.
    for (std::vector<std::string> paths : prefabsInfo.PregeneratedChunksInfo()) {
        game::Generator::RemovePrePathFromPaths(paths);
        generator.pregeneratedChunksPaths.push_back({std::move(paths)});
    }
    generator.pregeneratedBonusChunksPaths = prefabsInfo.PregeneratedBonusChunksInfo();
    game::Generator::RemovePrePathFromPaths(generator.pregeneratedBonusChunksPaths);
    generator.startChunks = game::Generator::SortPathByGroup(ChunksOf(prefabsInfo.StartChunks()));
    generator.endChunks = game::Generator::SortPathByGroup(ChunksOf(prefabsInfo.EndChunks()));
    generator.startChunksByBackground = chunks.startsByBackground;
    generator.endChunksByBackground = chunks.endsByBackground;
    // Sets the order in which new paths are appended to allChunks: levels, bonus, starts, ends.
    std::vector<std::string> current = PathsOf(chunks.levels);
    for (const ChunkList* list : {&chunks.bonus, &chunks.starts, &chunks.ends}) {
        const auto paths = PathsOf(*list);
        current.insert(current.end(), paths.begin(), paths.end());
    }
    generator.allChunks = StableAllChunks(previousAllChunks, current);
    generator.bonusChunkPaths = PathsOf(chunks.bonus);
    // Takes the ordinary levels alone; bonus chunks stay in their own list, and the content check
    // reports one that turns up among the groups.
    generator.chunkPathsByGroups = game::Generator::SortPathByGroup(chunks.levels);

    // Generation info: each group lasts five levels; after the warm-up groups A and B the
    // harder groups come round twice as often.
    using G = game::ChunkGroup;
    // Eight entries of five levels each make one pass 40 levels long, with ten levels each for C,
    // D and E and five each for A and B.
    generator.chunkGroupsSequence = {G::A, G::B, G::C, G::D, G::E, G::C, G::D, G::E};
    generator.levelsCountForGroup = LEVELS_PER_GROUP;
    generator.levelsCountForNotRepeatChunks = LEVELS_WITHOUT_REPEAT;

    // One puzzle per level: the board is built from the first chunk only.
    generator.chunksCountInfo.minChunksCount = 1;
    generator.chunksCountInfo.maxChunksCount = 1;
    generator.chunksCountInfo.isRandomChunksCount = false;
    generator.chunksCountInfo.countCurve = Curves::Linear();
    generator.chunksCountInfo.maxLevelNumber = COUNT_CURVE_LAST_LEVEL;

    generator.isBonusLevelAvailable = true;
    generator.levelsCountForBonus = BONUS_INTERVAL;
    generator.testStringsForPregenerated = TestTexts(generator.allChunks, chunks.levels);
}

}  // namespace content::builder
