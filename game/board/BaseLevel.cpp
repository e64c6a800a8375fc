/*
 * Tracks a level's chunk list, its current index and whether it has started and ended. Initialize
 * must come first, since reading the chunks without a list throws; after that StartLevel has to
 * run before EndLevel has any effect. Derived levels drive these steps and report new chunks
 * through NewChunkCreated.
 */
#include "game/board/BaseLevel.h"

#include <algorithm>

#include "game/board/BaseChunk.h"

namespace game {

namespace {

const ChunkList& Checked(const std::shared_ptr<ChunkList>& chunks) {
    if (!chunks) {
        throw engine::MissingObjectError("the level has no chunk list");
    }
    return *chunks;
}

}  // namespace

const ChunkList& BaseLevel::Chunks() const {
    return Checked(existedChunks);
}

ChunkList& BaseLevel::Chunks() {
    // Casting const away is legal here because the shared pointer holds a non-const list.
    return const_cast<ChunkList&>(Checked(existedChunks));
}

ChunkType BaseLevel::GetChunkType() const {
    return Chunks().at(0)->GetChunkType();
}

void BaseLevel::Initialize(BaseLevelInfo& baseLevelInfo) {
    // The list is shared with the info, so a chunk replaced later by ContinueLevel changes there
    // too.
    existedChunks = baseLevelInfo.chunks;
    currentChunkIndex = 0;
}

void BaseLevel::ContinueLevel(engine::Handle<BaseChunk> newChunk) {
    // An index of -1, left by a chunk that was not in the list, becomes a huge unsigned value, so
    // at() throws.
    Chunks().at(static_cast<size_t>(currentChunkIndex)) = std::move(newChunk);
}

void BaseLevel::StartLevel() {
    if (isLevelStarted || isLevelEnded) {
        return;
    }
    if (OnLevelStarted.HasSubscribers()) {
        OnLevelStarted.Raise();
    }
    isLevelStarted = true;
}

void BaseLevel::EndLevel(bool isSuccess, int coinsCount) {
    if (!isLevelStarted || isLevelEnded) {
        return;
    }
    if (OnLevelEnded.HasSubscribers()) {
        const int needed = existedChunks ? static_cast<int>(existedChunks->size()) : 0;
        // The index serves as the number of completed chunks: at index 1 of a three-chunk list,
        // handlers receive 1 and 3.
        OnLevelEnded.Raise(isSuccess, coinsCount, currentChunkIndex, needed);
    }
    isLevelEnded = true;
}

void BaseLevel::NewChunkCreated(engine::Handle<BaseChunk> chunk) {
    // Stays -1 when there is no list or the chunk is not in it; handlers are told of the chunk
    // either way.
    currentChunkIndex = -1;
    if (existedChunks) {
        auto it = std::find(existedChunks->begin(), existedChunks->end(), chunk);
        if (it != existedChunks->end()) {
            currentChunkIndex = static_cast<int>(it - existedChunks->begin());
        }
    }
    if (OnNewChunk.HasSubscribers()) {
        OnNewChunk.Raise(chunk);
    }
}

}  // namespace game
