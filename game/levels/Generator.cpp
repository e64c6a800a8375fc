/*
 * Turns a level number into the loaded chunk prefabs that the level is built from.
 * GetChunkByLevelNumber runs the whole path: it picks paths, frames them with start and end
 * scenery, records them as used, loads them and fills the gaps left by chunks that fail to load.
 * The picks depend on state kept between levels, namely the saved choice, the excluded paths and
 * the bonus flag, and LevelCompleted has to run after a level to bring the last two up to date.
 * PrefabByPath is the gate for loading: it rejects unplayable boards and keeps accepted prefabs in
 * heldChunkAssets until the next selection.
 */
#include "game/levels/Generator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"
#include "game/board/BaseChunk.h"
#include "game/board/BoardContent.h"
#include "game/board/Chunk.h"
#include "game/common/CustomDebug.h"
#include "game/common/Extentions.h"
#include "game/flow/services/AbTestController.h"
#include "game/flow/services/TavKitController.h"
#include "game/kit/RemoteConfigRanges.h"
#include "game/levels/DecimalText.h"

namespace game {

namespace {

std::string GroupName(ChunkGroup group) {
    return std::to_string(static_cast<int>(group));
}

// The first record of a group wins; a second one with the same group is not reached. The pointer
// leads into the caller's vector and is good only while that vector is unchanged.
const ChunkPathsByGroup* FindGroup(const std::vector<ChunkPathsByGroup>& records,
                                   ChunkGroup group) {
    for (const ChunkPathsByGroup& record : records) {
        if (record.chunkGroup == group) {
            return &record;
        }
    }
    return nullptr;
}

// A record with at least one path for the background; none for a chunk without a picture.
const ChunkPathsByBackground* FindBackground(const std::vector<ChunkPathsByBackground>& records,
                                             const std::string& background) {
    if (background.empty()) {
        return nullptr;
    }
    // A record without paths is passed over, so a later record for the same picture can still
    // match, and otherwise the caller falls back to the group's list.
    for (const ChunkPathsByBackground& record : records) {
        if (record.background == background && !record.paths.empty()) {
            return &record;
        }
    }
    return nullptr;
}

// For lists where a missing group is a content mistake: the exception names the list and the
// group's number, where FindGroup would give a null pointer.
const ChunkPathsByGroup& RequireGroup(const std::vector<ChunkPathsByGroup>& records,
                                      ChunkGroup group, const char* listName) {
    const ChunkPathsByGroup* record = FindGroup(records, group);
    if (!record) {
        throw std::out_of_range(std::string("Generator: ") + listName + " has no record of group " +
                                GroupName(group));
    }
    return *record;
}

}  // namespace

// ------------------------------------------------------------------ selection

std::string Generator::FileName() const {
    return ResourcePath() + ".asset.json";
}

// Bonus, pregenerated and random choices all end in AddFraming, so none of the sources needs to
// hold start or end chunks. Framing is drawn anew on each call: two calls for one level can differ
// in scenery even when the chunks between are the same.
std::vector<std::string> Generator::GetChunkPathsByLevelNumber(int levelNumber, bool& withEndChunk,
                                                               bool& withStartChunk) {
    const std::vector<PregeneratedChunksPaths>& pregenerated =
        GetPregeneratedChunkPaths(AbTestController::PregeneratedLevelPaths());
    const int pregeneratedCount = static_cast<int>(pregenerated.size());

    std::vector<std::string> paths;
    // Level 1 uses entry 0. A level beyond the list, or one whose entry has no paths, goes on to
    // the saved or random choice.
    const int pregeneratedIndex = levelNumber - 1;
    if (IsNeedBonusLevel() && !bonusChunkPaths.empty()) {
        paths = ChooseBonusPaths(levelNumber);
    } else if (pregeneratedIndex >= 0 && pregeneratedIndex < pregeneratedCount &&
               !pregenerated[pregeneratedIndex].paths.empty()) {
        paths = pregenerated[pregeneratedIndex].paths;
    } else {
        const int minChunks =
            isChunksCountOverridden ? minChunksCount : chunksCountInfo.minChunksCount;
        const int maxChunks =
            isChunksCountOverridden ? maxChunksCount : chunksCountInfo.maxChunksCount;
        // The first level after the pregenerated ones is where the count curve starts: with 30
        // pregenerated levels that is level 31. The count matters only for a fresh draw, since a
        // saved choice keeps the length it was saved with.
        const int count = chunksCountInfo.CountByLevelNumber(pregeneratedCount + 1, levelNumber,
                                                             minChunks, maxChunks);
        std::optional<std::vector<std::string>> saved = GetSavedChunks(levelNumber);
        if (saved && !saved->empty()) {
            paths = std::move(*saved);
        } else {
            paths = ChooseRandomPaths(levelNumber, count);
        }
    }
    AddFraming(paths, withEndChunk, withStartChunk);
    return paths;
}

std::vector<std::string> Generator::ChooseBonusPaths(int levelNumber) {
    if (!pregeneratedBonusChunksPaths.empty()) {
        // An interval of 0 makes every index negative: the bonus level is drawn at random.
        const int interval = LevelsCountForBonus();
        // With an interval of 5, level 10 gives 10 / 5 - 1 = 1, the second pregenerated bonus
        // chunk. Level 3 gives -1, and that, like an index past the end or an empty path, leads to
        // the random draw below.
        const int k = interval == 0 ? -1 : levelNumber / interval - 1;
        if (k >= 0 && k < static_cast<int>(pregeneratedBonusChunksPaths.size()) &&
            !pregeneratedBonusChunksPaths[k].empty()) {
            return {pregeneratedBonusChunksPaths[k]};
        }
    }
    return {Extentions::RandomValue(bonusChunkPaths)};
}

ChunkGroup Generator::GroupOfLevel(int levelNumber) const {
    if (levelsCountForGroup < 1 || chunkGroupsSequence.empty()) {
        throw std::invalid_argument(
            "Generator: levelsCountForGroup must be at least 1 and chunkGroupsSequence not "
            "empty");
    }
    // Each group lasts levelsCountForGroup levels and the sequence then starts over. With 5 levels
    // per group and 3 groups the cycle is 15: level 7 gives 7 / 5 = 1, the second group, and level
    // 17 gives 17 % 15 = 2, then 2 / 5 = 0, the first group again.
    const int cycle = levelsCountForGroup * static_cast<int>(chunkGroupsSequence.size());
    return chunkGroupsSequence.at((levelNumber % cycle) / levelsCountForGroup);
}

std::vector<std::string> Generator::ChooseRandomPaths(int levelNumber, int count) {
    const ChunkGroup group = GroupOfLevel(levelNumber);
    const std::vector<std::string> excluded = GetExcludedPaths().Keys();
    // A copy, because the removals and draws below must not change the catalogue's own group list.
    std::vector<std::string> candidates =
        RequireGroup(ChunkPathsByGroups(), group, "chunkPathsByGroups").paths;

    const std::vector<std::string> removed = Extentions::RemoveSequence(candidates, excluded);
    // Recently used chunks come back only when the group would otherwise run short.
    if (static_cast<int>(candidates.size()) < count) {
        Extentions::AddSequence(candidates, removed);
    }

    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        std::string chosen = Extentions::RandomValue(candidates);
        // Taking the drawn path out keeps a later draw from picking the same entry again. The move
        // comes last because the search still needs the text.
        candidates.erase(std::find(candidates.begin(), candidates.end(), chosen));
        paths.push_back(std::move(chosen));
    }
    // Remembered before any start or end chunk is added.
    ClearSavedChunks();
    // Saving makes the draw repeatable: the next request for this level number finds it through
    // GetSavedChunks and does not draw again.
    SaveLevels(paths, levelNumber);
    return paths;
}

void Generator::AddFraming(std::vector<std::string>& paths, bool& withEndChunk,
                           bool& withStartChunk) {
    // Cleared before the early returns, so a level that stays unframed reports neither a start nor
    // an end chunk.
    withEndChunk = false;
    withStartChunk = false;
    if (endChunks.empty() && startChunks.empty()) {
        return;
    }
    if (paths.empty()) {
        throw std::out_of_range("Generator: a level without chunks cannot be framed");
    }
    // The group of the last chunk decides both the end and the start chunk. A last chunk that
    // cannot be loaded is replaced later; the last one that loads stands in for it.
    engine::Handle<BaseChunk> last;
    // Searches from the back and stops at the first chunk that loads. PrefabByPath also holds that
    // prefab, so it is still loaded when the level's chunks are fetched.
    for (auto it = paths.rbegin(); it != paths.rend() && !last; ++it) {
        last = PrefabByPath(*it);
    }
    if (!last) {
        return;  // no group to frame by; the chunks are replaced, unframed
    }
    const ChunkGroup group = last->GetChunkGroup();
    // The scenery of the chunk's own sky, where there is one: the meadow's flowers do not
    // belong in front of a desert.
    std::string background;
    // A chunk that is not a Chunk, or has no sprite, leaves the background empty; FindBackground
    // then finds nothing and the group alone decides.
    if (const engine::Handle<Chunk> puzzle = last.As<Chunk>()) {
        if (const auto& sprite = puzzle->GetChunkInfo().backgroundSprite) {
            background = sprite->ResourcePath();
        }
    }
    // The return type is spelled out as a reference because a deduced one would copy the whole
    // path list. A missing group record throws only when no background record matched first.
    const auto framing = [&](const std::vector<ChunkPathsByBackground>& byBackground,
                             const std::vector<ChunkPathsByGroup>& byGroup,
                             const char* listName) -> const std::vector<std::string>& {
        if (const ChunkPathsByBackground* record = FindBackground(byBackground, background)) {
            return record->paths;
        }
        return RequireGroup(byGroup, group, listName).paths;
    };
    // An empty endChunks turns end scenery off altogether: endChunksByBackground is not consulted
    // then. The same holds for startChunks below.
    if (!endChunks.empty()) {
        paths.push_back(
            Extentions::RandomValue(framing(endChunksByBackground, endChunks, "endChunks")));
        withEndChunk = true;
    }
    if (!startChunks.empty()) {
        paths.insert(paths.begin(), Extentions::RandomValue(framing(startChunksByBackground,
                                                                    startChunks, "startChunks")));
        withStartChunk = true;
    }
}

std::vector<engine::Handle<BaseChunk>> Generator::GetChunkByLevelNumber(int levelNumber,
                                                                        bool& withEndChunk,
                                                                        bool& withStartChunk) {
    withEndChunk = false;
    withStartChunk = false;
    // The previous level's chunk assets are let go here, so that unloading can drop them.
    heldChunkAssets.clear();
    const std::vector<std::string> paths =
        GetChunkPathsByLevelNumber(levelNumber, withEndChunk, withStartChunk);
    // Runs between selection and loading, so the previous level's chunks can go before the new
    // ones come in. The chunk AddFraming loaded is already in heldChunkAssets and so still in use.
    engine::Resources::UnloadUnusedAssets();

    ExcludedPaths excludedPaths = GetExcludedPaths();
    for (const std::string& path : paths) {
        // Framing chunks are recorded too. A path already present gets the new level number, which
        // starts its waiting time afresh.
        excludedPaths.Set(path, levelNumber);
    }
    SetExcludedPaths(excludedPaths);
    std::vector<engine::Handle<BaseChunk>> chunks = ChunksByPaths(paths);
    // Must follow the loading, as it looks for the null handles that ChunksByPaths leaves for
    // paths that failed.
    ReplaceBrokenChunks(paths, chunks, withEndChunk, withStartChunk);
    return chunks;
}

// Relies on paths and chunks having the same length and order, so that a null handle at i belongs
// to paths[i]. Handles that loaded are left alone.
void Generator::ReplaceBrokenChunks(const std::vector<std::string>& paths,
                                    std::vector<engine::Handle<BaseChunk>>& chunks,
                                    bool withEndChunk, bool withStartChunk) {
    const auto flatten = [](const std::vector<ChunkPathsByGroup>& records) {
        std::vector<std::string> all;
        for (const ChunkPathsByGroup& record : records) {
            all.insert(all.end(), record.paths.begin(), record.paths.end());
        }
        return all;
    };
    for (size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i]) {
            continue;
        }
        // With both flags set and 5 entries, index 0 is the start chunk, index 4 the end chunk,
        // and 1 to 3 are played boards.
        const bool isStart = withStartChunk && i == 0;
        const bool isEnd = withEndChunk && i + 1 == chunks.size();
        std::vector<std::string> candidates;
        // Stays unset for scenery, which may then be replaced by a chunk of whatever type its list
        // holds; a played board must be matched in type.
        std::optional<ChunkType> kind;
        if (isStart || isEnd) {
            candidates = flatten(isStart ? startChunks : endChunks);
        } else {
            const bool bonus = std::find(bonusChunkPaths.begin(), bonusChunkPaths.end(),
                                         paths[i]) != bonusChunkPaths.end();
            kind = bonus ? ChunkType::Bonus : ChunkType::Game;
            candidates = bonus ? bonusChunkPaths : flatten(ChunkPathsByGroups());
            // The wider list comes second, so a chunk from the nearer lists is preferred. A path
            // that occurs in both is merely tested twice.
            candidates.insert(candidates.end(), allChunks.begin(), allChunks.end());
        }
        engine::Handle<BaseChunk> replacement;
        std::string chosen;
        // Takes the first candidate that fits, in list order and not at random. Each try may load
        // a prefab.
        for (const std::string& candidate : candidates) {
            // Never one the level already holds (the broken path among them).
            if (std::find(paths.begin(), paths.end(), candidate) != paths.end()) {
                continue;
            }
            engine::Handle<BaseChunk> loaded = PrefabByPath(candidate);
            if (loaded && (!kind || loaded->GetChunkType() == *kind)) {
                replacement = loaded;
                chosen = candidate;
                break;
            }
        }
        if (!replacement) {
            throw engine::ContentError("catalogue " + FileName() + ": the chunk '" + paths[i] +
                                       "' cannot be loaded and no other chunk can take its place");
        }
        engine::Log::Error("catalogue " + FileName() + ": the chunk '" + paths[i] +
                           "' cannot be loaded (see above); playing '" + chosen + "' instead");
        chunks[i] = replacement;
    }
}

std::vector<engine::Handle<BaseChunk>> Generator::ChunksByPaths(
    const std::vector<std::string>& paths) {
    std::vector<engine::Handle<BaseChunk>> chunks;
    chunks.reserve(paths.size());
    for (const std::string& path : paths) {
        chunks.push_back(PrefabByPath(path));
    }
    return chunks;
}

// Gives a null handle in three cases: no prefab at the path, a root without a chunk, or a board
// with problems. The last two are logged here, and callers need to test only the handle.
engine::Handle<BaseChunk> Generator::PrefabByPath(const std::string& path) {
    std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        return nullptr;
    }
    engine::Handle<BaseChunk> chunk = prefab->Root().GetComponent<BaseChunk>();
    if (!chunk) {
        engine::Log::Error(path + engine::PREFAB_EXTENSION + ": its root carries no chunk");
        return nullptr;
    }
    // A board the level could not play is treated like a chunk that does not load.
    const std::vector<std::string> problems = ChunkBoardProblems(*chunk);
    // Every problem is logged before the chunk is refused, so one run shows all that has to be
    // corrected in the prefab.
    for (const std::string& problem : problems) {
        engine::Log::Error(path + engine::PREFAB_EXTENSION + ": " + problem);
    }
    if (!problems.empty()) {
        return nullptr;
    }
    // The handle points into the prefab, so the prefab has to outlive it. A prefab already held is
    // not added twice, and a rejected one never gets here.
    if (std::find(heldChunkAssets.begin(), heldChunkAssets.end(), prefab) ==
        heldChunkAssets.end()) {
        heldChunkAssets.push_back(std::move(prefab));
    }
    return chunk;
}

// ------------------------------------------------------------------ progress

void Generator::LevelCompleted(int levelNumber, ChunkType chunkType) {
    // Cleared first, so finishing a bonus level uses up the flag and cannot schedule another one.
    // With an interval of 5, finishing game level 5 or 10 sets it again.
    SetIsNeedBonusLevel(false);
    if (chunkType == ChunkType::Game && isBonusLevelAvailable) {
        // An interval of 0 never schedules a bonus level.
        const int interval = LevelsCountForBonus();
        SetIsNeedBonusLevel(interval != 0 && levelNumber % interval == 0);
    }
    ExcludedPaths excludedPaths = GetExcludedPaths();
    // With levelsCountForNotRepeatChunks at 10, a path used at level 5 is kept up to the
    // completion of level 14 and dropped at 15. Entries from a higher level than the completed one
    // are dropped as well.
    excludedPaths.KeepIf([&](const ExcludedPaths::Entry& entry) {
        const int usedAt = entry.second;
        return usedAt <= levelNumber && levelNumber < usedAt + levelsCountForNotRepeatChunks;
    });
    SetExcludedPaths(excludedPaths);
}

// ------------------------------------------------------------------ run-time state

void Generator::Initialize() {
    // Paths already taken out of chunkPathsByGroups do not come back here; clearing the flag only
    // makes the next ChunkPathsByGroups call read the remote list again.
    isChunksCountOverridden = false;
    currentPregeneratedChunks.reset();
    isChunkPathsByGroupsCached = false;
}

// Holds until Initialize and replaces both limits together. A level whose choice is already saved
// is not affected.
void Generator::ChangeMinMaxChunksCount(int minChunks, int maxChunks) {
    isChunksCountOverridden = true;
    minChunksCount = minChunks;
    maxChunksCount = maxChunks;
}

void Generator::ChangeGenerator(int index) {
    // The cast comes before the subtraction, since an unsigned size of 0 minus 1 would wrap to a
    // huge number. With 3 texts, index 7 becomes 2; an empty list gives -1 and, like a negative
    // index, changes nothing.
    const int last = static_cast<int>(testStringsForPregenerated.size()) - 1;
    const int chosen = std::min(index, last);
    if (chosen < 0) {
        return;
    }
    AbTestController::SetPregeneratedLevelPaths(testStringsForPregenerated[chosen]);
}

// Collects the problems and does not throw, so a caller can list them; LevelsCountForBonus turns
// the first one into an exception.
std::vector<std::string> Generator::ContentProblems() const {
    std::vector<std::string> problems;
    const RemoteNumberRange& range = remote_range::LEVELS_BETWEEN_BONUS_LEVEL;
    if (!range.Holds(levelsCountForBonus)) {
        problems.push_back("levelsCountForBonus of " + std::to_string(levelsCountForBonus) +
                           " is outside " + std::to_string(range.min) + ".." +
                           std::to_string(range.max));
    }
    return problems;
}

// Outside a release build this can throw, and so can LevelCompleted and ChooseBonusPaths, which
// call it.
int Generator::LevelsCountForBonus() const {
    if (CustomDebug::IsReleaseBuild) {
        return TavKitController::LevelsBetweenBonusLevel();
    }
    // The progress bar makes a marker per level of the interval: a huge one never finishes.
    if (const auto problems = ContentProblems(); !problems.empty()) {
        throw engine::ContentError("catalogue " + FileName() + ": " + problems.front());
    }
    return levelsCountForBonus;
}

bool Generator::IsNeedBonusLevel() const {
    // A key that was never written reads as 0, so no bonus level is due until LevelCompleted
    // schedules one.
    return engine::StoredSettings::Current().GetInt(IS_NEED_BONUSE_LEVEL_KEY, 0) == 1;
}

void Generator::SetIsNeedBonusLevel(bool value) {
    engine::StoredSettings::Current().SetInt(IS_NEED_BONUSE_LEVEL_KEY, value ? 1 : 0);
}

const std::vector<ChunkPathsByGroup>& Generator::ChunkPathsByGroups() {
    if (isChunkPathsByGroupsCached) {
        return chunkPathsByGroups;
    }
    // Without a remote value the flag stays unset, so the next call asks again and a value that
    // arrives later still takes effect. Once one is there, it is applied a single time until
    // Initialize.
    const std::optional<std::string> disabled = TavKitController::DisabledChunks();
    if (!disabled) {
        return chunkPathsByGroups;
    }
    isChunkPathsByGroupsCached = true;
    for (std::string_view piece : DecimalText::Split(*disabled, ',')) {
        // A piece that is not a number is skipped without spoiling the rest: "3,x,5" still
        // disables 3 and 5.
        const std::optional<int> index = DecimalText::ParseInt32(piece);
        // Index 0 can never be disabled.
        if (!index || *index < 1 || *index >= static_cast<int>(allChunks.size())) {
            continue;
        }
        // In place: the removal lasts in memory until the game closes. A remote switch must
        // never leave a group with nothing to play: such a switch is ignored and reported.
        const std::string& path = allChunks[*index];
        // Judged against what earlier pieces have left. If a group holds only the chunks 1 and 2,
        // "1,2" removes chunk 1 and then keeps chunk 2. Groups that are already empty do not block
        // a removal.
        const bool emptiesAGroup =
            std::any_of(chunkPathsByGroups.begin(), chunkPathsByGroups.end(),
                        [&](const ChunkPathsByGroup& record) {
                            return !record.paths.empty() &&
                                   std::all_of(record.paths.begin(), record.paths.end(),
                                               [&](const std::string& p) { return p == path; });
                        });
        if (emptiesAGroup) {
            TavKitController::ReportIgnoredRemoteValue(
                "disabled_chunks", std::string(piece),
                "it would leave a chunk group with no chunk (" + path + ")");
            continue;
        }
        // Goes through all groups, because one path may be listed in several of them or more than
        // once in the same one.
        for (ChunkPathsByGroup& record : chunkPathsByGroups) {
            std::erase(record.paths, path);
        }
    }
    return chunkPathsByGroups;
}

// ------------------------------------------------------------------ fields

void Generator::Visit(engine::FieldVisitor& v) {
    // Only the editor-set fields are visited. The chunk-count override, both caches and the held
    // prefabs belong to the running game and stay out of the catalogue's data.
    v.Field("pregeneratedChunksPaths", pregeneratedChunksPaths);
    v.Field("pregeneratedBonusChunksPaths", pregeneratedBonusChunksPaths);
    v.Field("startChunks", startChunks);
    v.Field("endChunks", endChunks);
    v.Field("startChunksByBackground", startChunksByBackground);
    v.Field("endChunksByBackground", endChunksByBackground);
    v.Field("allChunks", allChunks);
    v.Field("bonusChunkPaths", bonusChunkPaths);
    v.Field("chunkPathsByGroups", chunkPathsByGroups);
    v.Field("chunkGroupsSequence", chunkGroupsSequence);
    v.Field("levelsCountForGroup", levelsCountForGroup);
    v.Field("levelsCountForNotRepeatChunks", levelsCountForNotRepeatChunks);
    v.Field("chunksCountInfo", chunksCountInfo);
    v.Field("isBonusLevelAvailable", isBonusLevelAvailable);
    v.Field("levelsCountForBonus", levelsCountForBonus);
    v.Field("testStringsForPregenerated", testStringsForPregenerated);
}

}  // namespace game
