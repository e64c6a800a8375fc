/*
 * Picks a level's chunk count, either by a random draw or from a curve over the level number.
 */
#include "game/levels/ChunksCountInfo.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace game {

int ChunksCountInfo::CountByLevelNumber(int startLevelNumber, int levelNumber, int minChunks,
                                        int maxChunks) const {
    if (isRandomChunksCount) {
        return engine::Random::Range(minChunks, maxChunks + 1);
    }
    const float t = engine::Math::InverseLerp(static_cast<float>(startLevelNumber),
                                              static_cast<float>(maxLevelNumber),
                                              static_cast<float>(levelNumber));
    // A curve may overshoot 0..1; the clamp keeps the count between the bounds. With bounds 4 and
    // 7 and a share of 0.5, 5.5 becomes 5.
    const float share = engine::Math::Clamp01(countCurve.Evaluate(t));
    const float count =
        static_cast<float>(minChunks) + static_cast<float>(maxChunks - minChunks) * share;
    return static_cast<int>(count);
}

}  // namespace game
