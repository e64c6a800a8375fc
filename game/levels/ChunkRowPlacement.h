#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class BaseChunk;

// The level's placement rule: chunks in one row along world z, edge to edge. The first goes
// to lastGenerationPosition; each further one keeps its x and y and puts its near ground
// edge on the previous chunk's far ground edge. newChunk is measured where it was
// instantiated, before it is moved.
engine::Vector3 PlaceChunkInRow(const engine::Vector3& lastGenerationPosition, BaseChunk& newChunk,
                                const engine::Handle<BaseChunk>& previousChunk);

}  // namespace game
