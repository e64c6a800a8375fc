/*
 * Runs one level at a time, from building it to replacing it. Start and later replacements go
 * through DestroyAndCreateLevel to CreateLevel, which takes chunk assets from the catalogue, has
 * the chunk generator place them, then instantiates and initializes the level prefab. The level's
 * own events come back through LevelOnLevelStarted and LevelOnLevelEnded, which update progress
 * and analytics and raise the static events. Content that is missing or unusable stops creation
 * with engine::ContentError.
 */
#include "game/levels/LevelManager.h"

#include "engine/assets/AssetExtensions.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/board/BaseChunk.h"
#include "game/board/BoardContent.h"
#include "game/board/Level.h"
#include "game/board/TouchManager.h"
#include "game/flow/services/TavKitController.h"
#include "game/levels/ChunkRowPlacement.h"
#include "game/levels/ProgressManager.h"

namespace game {

namespace {

constexpr int TARGET_FRAME_RATE = 60;

// The manager's content comes from the main scene; without it there is no game.
template <class T>
T& Require(const std::shared_ptr<T>& asset, const char* field) {
    // The returned reference does not keep the asset alive; the caller's shared pointer must go on
    // holding it.
    if (!asset) {
        throw engine::ContentError(std::string("the main scene's LevelManager: the field '") +
                                   field + "' is not set or could not be loaded");
    }
    return *asset;
}

}  // namespace

void LevelManager::Awake() {
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    // Remote configuration is read afresh by every run.
    if (generator) {
        // A missing catalogue is passed over here; CreateLevel reports it by field name through
        // Require.
        generator->Initialize();
    }
}

void LevelManager::Start() {
    DestroyAndCreateLevel();
}

bool LevelManager::IsLevelEnded() const {
    return level && level->IsLevelEnded();
}

void LevelManager::DestroyAndCreateLevel() {
    if (!levelByChunkGenerator) {
        throw engine::ContentError(
            "the main scene's LevelManager: the field 'levelByChunkGenerator' is not set");
    }
    if (level) {
        // The old level is told at once, but it stays in the scene until the delay is over.
        level->PreDestroy();
        TouchManager::DisableInput(this);
        // Linked to this manager: a manager that is gone replaces nothing. The level to
        // destroy is the one current when the delay is over.
        engine::Tweens::NewSequence()
            .AppendInterval(createAfterDestroyDelay)
            .AppendCallback([this] {
                if (level) {
                    engine::Destroy(level->GameObject());
                }
                // ContinueLevel counts from the front of the generator's active list, so the old
                // level's chunks have to be gone before CreateLevel adds new ones.
                levelByChunkGenerator->ResetGenerator();
                CreateLevel();
                TouchManager::EnableInput(this);
            })
            .SetLink(LifeToken());
        return;
    }
    levelByChunkGenerator->ResetGenerator();
    CreateLevel();
}

const BaseLevel& LevelManager::LevelPrefab() const {
    engine::Handle<BaseLevel> prefab =
        Require(baseLevelPrefab, "baseLevelPrefab").Root().GetComponent<BaseLevel>();
    if (!prefab) {
        throw engine::ContentError("the main scene's LevelManager: baseLevelPrefab '" +
                                   baseLevelPrefab->ResourcePath() +
                                   "' carries no level component");
    }
    // A board the level could not lay out or move is no game: stop here, naming the field.
    if (const auto* board = dynamic_cast<const Level*>(prefab.Get())) {
        const std::vector<std::string> problems = LevelBoardProblems(*board);
        if (!problems.empty()) {
            std::string message = baseLevelPrefab->ResourcePath() + engine::PREFAB_EXTENSION + ":";
            for (const std::string& problem : problems) {
                message += " " + problem + ";";
            }
            // Drops the semicolon after the last problem: "a" and "b" are listed as "a; b".
            message.pop_back();
            throw engine::ContentError(message);
        }
    }
    return *prefab;
}

void LevelManager::CreateLevel() {
    // With 4 as the last completed level, level 5 is built; a failed level leaves that number
    // alone and so is built again.
    const int levelNumber = ProgressManager::Instance().LastCompletedLevel() + 1;
    bool withEndChunk = false;
    bool withStartChunk = false;
    Generator& catalogue = Require(generator, "generator");
    std::vector<engine::Handle<BaseChunk>> chunkAssets;
    try {
        chunkAssets = catalogue.GetChunkByLevelNumber(levelNumber, withEndChunk, withStartChunk);
    } catch (const engine::ContentError&) {
        // Passed on unchanged, so that the handler below does not wrap its message in a second
        // one.
        throw;
    } catch (const std::exception& error) {
        // A catalogue that cannot make a level is broken content: say which file.
        throw engine::ContentError("catalogue " + catalogue.FileName() + ": level " +
                                   std::to_string(levelNumber) + ": " + error.what());
    }

    auto chunks = std::make_shared<ChunkList>(
        levelByChunkGenerator->GenerateChunks<BaseChunk>(chunkAssets, PlaceChunkInRow));

    const BaseLevel& prefab = LevelPrefab();
    level = engine::Instantiate(prefab, GameObject());
    levelInfo = Require(levelInfoByType, "levelInfoByType").GetLevelInfo(prefab);
    // The list is shared, not copied: the trimming below also changes what the level gets to see
    // through its info.
    levelInfo->chunks = chunks;

    // Start and end chunks stay in the scene as scenery but are not part of the level.
    if (withEndChunk && !chunks->empty()) {
        chunks->pop_back();
    }
    // Set anew for each level, since the previous one may have had a start chunk. If start, A, B
    // and end were instantiated, the list shrinks to A, B and this becomes 1, because the
    // generator's active list still begins with the start chunk.
    firstLevelChunk = 0;
    if (withStartChunk && !chunks->empty()) {
        chunks->erase(chunks->begin());
        firstLevelChunk = 1;
    }
    // Also reached when the catalogue gave nothing but start and end scenery.
    if (chunks->empty()) {
        throw engine::ContentError("catalogue " + generator->FileName() + ": level " +
                                   std::to_string(levelNumber) + " has no chunks to play");
    }

    // Never removed: they go with the level instance.
    level->OnLevelEnded.Add([this](bool isSuccess, int coins, int completed, int needed) {
        LevelOnLevelEnded(isSuccess, coins, completed, needed);
    });
    level->OnLevelStarted.Add([this] { LevelOnLevelStarted(); });

    // Listeners can already get the new level from CurrentLevel(), but it is not initialized yet;
    // those that need it ready wait for OnLevelInitialized. Both level callbacks are attached by
    // now, so an event raised during Initialize is relayed too.
    OnLevelCreated.Raise();
    level->Initialize(*levelInfo);
    OnLevelInitialized.Raise(level->GetChunkType());
}

void LevelManager::LevelOnLevelStarted() {
    OnLevelStarted.Raise();
    const int levelNumber = ProgressManager::Instance().LastCompletedLevel() + 1;
    switch (level->GetChunkType()) {
        case ChunkType::Game:
            TavKitController::TrackLevelStarted(levelNumber);
            break;
        case ChunkType::Bonus:
            TavKitController::TrackExtraLevelStarted();
            break;
    }
}

void LevelManager::LevelOnLevelEnded(bool isSuccess, int coinsCount, int completedChunksCount,
                                     int neededChunksCount) {
    ProgressManager& progress = ProgressManager::Instance();
    const ChunkType chunkType = level->GetChunkType();
    bool canRevive = false;
    if (isSuccess) {
        // The level played, also when completing the last level number wraps progress.
        int completed = progress.LastCompletedLevel();
        // Only a Game level moves progress. After level 4, winning Game level 5 stores 5 and
        // reports 5 to analytics and the catalogue; winning a Bonus level leaves 4 stored and
        // hands the catalogue 4.
        if (chunkType == ChunkType::Game) {
            ++completed;
            progress.SetLastCompletedLevel(completed);
            TavKitController::TrackLevelCompleted(completed);
        } else {
            TavKitController::TrackLevelExtraCompleted();
        }
        Require(generator, "generator").LevelCompleted(completed, chunkType);
    } else {
        // With the default minimum of 2, a loss after one completed chunk offers no revival and a
        // loss after two does. A won level keeps false.
        canRevive = completedChunksCount >= minChunksForRevive;
        if (chunkType == ChunkType::Game) {
            TavKitController::TrackLevelFailed(progress.LastCompletedLevel() + 1);
        } else {
            TavKitController::TrackLevelExtraFailed();
        }
    }

    // Despite the name this is a fraction: 3 of 4 chunks give 0.75. Both counts are cast first, as
    // integer division would give 0 here.
    const float percent =
        static_cast<float>(completedChunksCount) / static_cast<float>(neededChunksCount);
    // A copy of the handle, because the member may point to a newer level by the time the delay
    // ends.
    const engine::Handle<BaseLevel> endedLevel = level;
    // Linked to the level that ended: once it has been replaced, its end is not announced.
    engine::Tweens::NewSequence()
        .AppendInterval(isSuccess ? winDelay : loseDelay)
        .AppendCallback([endedLevel, isSuccess, coinsCount, canRevive, percent] {
            OnLevelEnded.Raise(isSuccess, endedLevel->GetChunkType(), coinsCount, canRevive,
                               percent);
        })
        .SetLink(endedLevel->LifeToken());
}

void LevelManager::ContinueLevel() {
    // The level counts its chunks without the start scenery, the generator with it: after a start
    // chunk, level chunk 2 is active entry 3.
    engine::Handle<BaseChunk> newChunk =
        levelByChunkGenerator->ResetChunk(firstLevelChunk + level->CurrentChunkIndex());
    // ResetChunk has replaced the old instance, so the level must be handed the copy to go on
    // with.
    level->ContinueLevel(newChunk);
}

void LevelManager::Visit(engine::FieldVisitor& v) {
    // Only authored settings are listed; level, levelInfo and firstLevelChunk are left out because
    // CreateLevel sets them for every level.
    v.Field("levelByChunkGenerator", levelByChunkGenerator);
    v.Field("baseLevelPrefab", baseLevelPrefab);
    v.Field("generator", generator);
    v.Field("levelInfoByType", levelInfoByType);
    v.Field("winDelay", winDelay);
    v.Field("loseDelay", loseDelay);
    v.Field("createAfterDestroyDelay", createAfterDestroyDelay);
    v.Field("minChunksForRevive", minChunksForRevive);
}

}  // namespace game
