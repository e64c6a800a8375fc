#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/tween/AnimationCurve.h"

namespace game {

// How many chunks a randomly chosen level has.
struct ChunksCountInfo {
    int minChunksCount = 0;
    int maxChunksCount = 0;
    bool isRandomChunksCount = false;
    // Evaluated at 0..1: where the level number lies between the first random level and
    // maxLevelNumber.
    engine::AnimationCurve countCurve;
    int maxLevelNumber = 0;

    // Random: uniform in minChunks..maxChunks, both included. Otherwise minChunks plus the
    // curve's share of the span, truncated, so maxChunks only where the curve reaches 1.
    int CountByLevelNumber(int startLevelNumber, int levelNumber, int minChunks,
                           int maxChunks) const;
    int CountByLevelNumber(int startLevelNumber, int levelNumber) const {
        return CountByLevelNumber(startLevelNumber, levelNumber, minChunksCount, maxChunksCount);
    }

    void Visit(engine::FieldVisitor& v) {
        v.Field("minChunksCount", minChunksCount);
        v.Field("maxChunksCount", maxChunksCount);
        v.Field("isRandomChunksCount", isRandomChunksCount);
        v.Field("countCurve", countCurve);
        v.Field("maxLevelNumber", maxLevelNumber);
    }
};

}  // namespace game
