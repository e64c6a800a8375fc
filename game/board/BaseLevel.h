#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/board/ChunkTypes.h"
#include "game/board/LevelInfo.h"

namespace game {

class BaseChunk;

// The level contract the level manager works with: the level's chunks, the index of the
// current one, and start and end events raised at most once each.
class BaseLevel : public engine::Component {
  public:
    static inline engine::Event<engine::Handle<BaseChunk>> OnNewChunk;
    // isSuccess, coinsCount, completedChunksCount, neededChunksCount.
    engine::Event<bool, int, int, int> OnLevelEnded;
    engine::Event<> OnLevelStarted;

    int CurrentChunkIndex() const { return currentChunkIndex; }
    // The type of the first chunk; std::out_of_range for an empty chunk list.
    ChunkType GetChunkType() const;
    virtual bool IsLevelEnded() const = 0;

    // Takes the info's chunk list itself (not a copy); the current chunk becomes 0.
    virtual void Initialize(BaseLevelInfo& baseLevelInfo);
    virtual void PreDestroy() {}
    // Replaces the current chunk; std::out_of_range when the index is outside the list.
    virtual void ContinueLevel(engine::Handle<BaseChunk> newChunk);

  protected:
    void EndLevel(bool isSuccess, int coinsCount);
    void StartLevel();
    void NewChunkCreated(engine::Handle<BaseChunk> chunk);

    const ChunkList& Chunks() const;
    ChunkList& Chunks();

    std::shared_ptr<ChunkList> existedChunks;
    int currentChunkIndex = 0;

  private:
    bool isLevelStarted = false;
    bool isLevelEnded = false;
};

}  // namespace game
