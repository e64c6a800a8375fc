#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetExtensions.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Handle.h"
#include "game/board/ChunkTypes.h"
#include "game/common/StoredSettingsKeys.h"
#include "game/levels/ChunkPathRecords.h"
#include "game/levels/ChunksCountInfo.h"
#include "game/levels/ExcludedPaths.h"

namespace engine {
class Prefab;
}

namespace game {

class BaseChunk;

// The level catalogue: every chunk path of the game, and the choice of the chunks that make
// up a level number. Precedence: a due bonus level, the pregenerated list, the choice saved
// for this level number, else a fresh random choice from the level's group that avoids
// recently used chunks. Start and end chunks of the last chunk's group frame the choice.
// All paths are resource paths of chunk assets.
class Generator : public engine::SettingsAsset {
    PW_SETTINGS_ASSET(Generator)
  public:
    static constexpr std::string_view CHUNCKS_PREPATH = "Assets/Resources/";
    // The file extension of content assets, removed from asset-file paths.
    static constexpr std::string_view CONTENT_ASSET_EXTENSION = engine::PREFAB_EXTENSION;
    static constexpr std::string_view CHUNK_KEY = StoredSettingsKeys::CHUNK_KEY_PREFIX;
    static constexpr std::string_view LAST_SAVED_LEVEL_KEY = StoredSettingsKeys::LAST_SAVED_LEVEL;
    static constexpr std::string_view IS_NEED_BONUSE_LEVEL_KEY =
        StoredSettingsKeys::IS_NEED_BONUS_LEVEL;
    static constexpr std::string_view EXCLUDED_LEVEL_PATHS =
        StoredSettingsKeys::EXCLUDED_LEVEL_PATHS;

    // ---- selection

    // The chunk assets of a level in placement order; the flags tell whether the last is an
    // end chunk and the first a start chunk. Records the paths as used by this level. The
    // assets stay loaded until the next call.
    std::vector<engine::Handle<BaseChunk>> GetChunkByLevelNumber(int levelNumber,
                                                                 bool& withEndChunk,
                                                                 bool& withStartChunk);
    // The same as paths, without recording the paths or loading the level's chunks.
    std::vector<std::string> GetChunkPathsByLevelNumber(int levelNumber, bool& withEndChunk,
                                                        bool& withStartChunk);
    // None for a path that holds no chunk asset.
    std::vector<engine::Handle<BaseChunk>> ChunksByPaths(const std::vector<std::string>& paths);
    engine::Handle<BaseChunk> PrefabByPath(const std::string& path);
    // The catalogue's asset file, for messages.
    std::string FileName() const;

    // After every successful level: schedules the bonus level and forgets paths that no
    // longer need to be avoided.
    void LevelCompleted(int levelNumber, ChunkType chunkType);

    // Drops the run-time state: chunk-count override off, both caches none.
    void Initialize();
    void ChangeMinMaxChunksCount(int minChunks, int maxChunks);
    // Debug: hands test text `index` (the last one when beyond) to the remote switch.
    void ChangeGenerator(int index);

    // Release build: the remote value; development build: levelsCountForBonus.
    int LevelsCountForBonus() const;
    // The catalogue's own numbers that would stop the game, each naming its field (the bonus
    // interval takes the range of the remote value it stands in for).
    std::vector<std::string> ContentProblems() const;
    bool IsNeedBonusLevel() const;
    void SetIsNeedBonusLevel(bool value);
    // The groups without the chunks remote configuration disables.
    const std::vector<ChunkPathsByGroup>& ChunkPathsByGroups();

    // ---- stored level lists

    // Parses the pregenerated-level text ("12,3;7;40"), cached after the first read of a
    // text; without a text, or when no level in it is valid, the asset's own list.
    const std::vector<PregeneratedChunksPaths>& GetPregeneratedChunkPaths(
        const std::optional<std::string>& info);
    // The asset's own pregenerated levels in the remote text format.
    std::string PregeneratedLevelsString() const;
    void LogPregeneratedLevelsString() const;

    ExcludedPaths GetExcludedPaths() const;
    void SetExcludedPaths(const ExcludedPaths& excludedPaths) const;

    // None when the saved choice belongs to another level or names a path that is no longer
    // in allChunks.
    std::optional<std::vector<std::string>> GetSavedChunks(int currentLevelNumber) const;
    void SaveLevels(const std::vector<std::string>& chunks, int levelNUmber) const;
    void ClearSavedChunks() const;

    // An asset-file path ("Assets/Resources/Chunks/a.prefab.json") as a resource path.
    static std::string RemovePrePathFromPath(const std::string& path);
    static void RemovePrePathFromPaths(std::vector<std::string>& paths);

    // ---- authoring

    // The chunks' resource paths by group, in the form of chunkPathsByGroups: records in the
    // order their groups first occur, paths in chunk order. Paths come from
    // Prefabs::PathByGameObject, so only the content tool gets them; a chunk without an
    // asset file gives an empty path. A missing chunk throws engine::MissingObjectError.
    static std::vector<ChunkPathsByGroup> SortPathByGroup(
        const std::vector<engine::Handle<BaseChunk>>& chunks);

    void Visit(engine::FieldVisitor& v) override;

    // ---- editor-set
    // Chunks paths
    std::vector<PregeneratedChunksPaths> pregeneratedChunksPaths;
    std::vector<std::string> pregeneratedBonusChunksPaths;
    std::vector<ChunkPathsByGroup> startChunks;
    std::vector<ChunkPathsByGroup> endChunks;
    // Framing by the last chunk's background picture, before its group: a record found here
    // is used instead of the group's one.
    std::vector<ChunkPathsByBackground> startChunksByBackground;
    std::vector<ChunkPathsByBackground> endChunksByBackground;
    std::vector<std::string> allChunks;
    std::vector<std::string> bonusChunkPaths;
    std::vector<ChunkPathsByGroup> chunkPathsByGroups;
    // Generation Info / Sequence type
    std::vector<ChunkGroup> chunkGroupsSequence;
    int levelsCountForGroup = 0;
    int levelsCountForNotRepeatChunks = 0;
    // Chunks count
    ChunksCountInfo chunksCountInfo;
    // Bonus level
    bool isBonusLevelAvailable = false;
    int levelsCountForBonus = 0;
    std::vector<std::string> testStringsForPregenerated;

    // ---- run-time
    bool isChunksCountOverridden = false;
    int minChunksCount = 0;
    int maxChunksCount = 0;
    std::optional<std::vector<PregeneratedChunksPaths>> currentPregeneratedChunks;
    // Set once the disabled chunks have been taken out of chunkPathsByGroups (in place).
    bool isChunkPathsByGroupsCached = false;

  private:
    std::vector<std::string> ChooseBonusPaths(int levelNumber);
    std::vector<std::string> ChooseRandomPaths(int levelNumber, int count);
    void AddFraming(std::vector<std::string>& paths, bool& withEndChunk, bool& withStartChunk);
    // A chunk that cannot be loaded at level time is logged and another takes its place:
    // scenery from the same lists for a start or end chunk, else a chunk of the same kind.
    // A ContentError (the game ends) when none can.
    void ReplaceBrokenChunks(const std::vector<std::string>& paths,
                             std::vector<engine::Handle<BaseChunk>>& chunks, bool withEndChunk,
                             bool withStartChunk);
    ChunkGroup GroupOfLevel(int levelNumber) const;

    // Chunk assets handed out since the last selection, kept loaded so that the handles
    // into them stay valid (a revive copies the current chunk again).
    std::vector<std::shared_ptr<engine::Prefab>> heldChunkAssets;
};

}  // namespace game
