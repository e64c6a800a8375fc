#pragma once

#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/board/BaseLevel.h"
#include "game/board/ChunkTypes.h"
#include "game/board/LevelInfoByType.h"
#include "game/common/Singleton.h"
#include "game/levels/Generator.h"
#include "game/levels/LevelByChunkGenerator.h"

namespace game {

// Creates, starts, continues, ends and replaces levels. The level number being played is
// always the last completed level + 1. The level's own start and end are relayed to the
// game through the static events; the end only after a delay, so that the finish animation
// plays before any window opens, while progress and analytics change at once.
class LevelManager : public Singleton<LevelManager> {
    PW_COMPONENT(LevelManager)
  public:
    static inline engine::Event<> OnLevelCreated;
    static inline engine::Event<ChunkType> OnLevelInitialized;
    static inline engine::Event<> OnLevelStarted;
    // isSuccess, chunkType, coinsCount, canRevive, percent.
    static inline engine::Event<bool, ChunkType, int, bool, float> OnLevelEnded;

    // Replaces the current level after createAfterDestroyDelay (input off meanwhile), or
    // makes the first one at once.
    void DestroyAndCreateLevel();
    // Revives the current level on a fresh copy of the chunk it failed on.
    void ContinueLevel();

    engine::Handle<BaseLevel> CurrentLevel() const { return level; }
    // False while there is no level.
    bool IsLevelEnded() const;
    const std::shared_ptr<Generator>& GetGenerator() const { return generator; }

    void Visit(engine::FieldVisitor& v) override;

    engine::Handle<LevelByChunkGenerator> levelByChunkGenerator;
    // The level content asset; its root carries the level component.
    std::shared_ptr<engine::Prefab> baseLevelPrefab;
    std::shared_ptr<Generator> generator;
    std::shared_ptr<LevelInfoByType> levelInfoByType;
    float winDelay = 3.0f;
    float loseDelay = 3.0f;
    float createAfterDestroyDelay = 0.3f;
    int minChunksForRevive = 2;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void CreateLevel();
    void LevelOnLevelStarted();
    void LevelOnLevelEnded(bool isSuccess, int coinsCount, int completedChunksCount,
                           int neededChunksCount);
    const BaseLevel& LevelPrefab() const;

    engine::Handle<BaseLevel> level;
    // The current level's info; the level shares its chunk list.
    std::unique_ptr<BaseLevelInfo> levelInfo;
    // Where the level's own chunks begin in the generator's active list: after the start
    // scenery when the level has one.
    int firstLevelChunk = 0;
};

}  // namespace game
