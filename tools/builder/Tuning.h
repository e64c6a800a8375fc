#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/Prefab.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/board/Level.h"
#include "game/board/ObjectPartSettings.h"
#include "game/common/AnimationInfo.h"
#include "tools/content/VoxelSource.h"

namespace content::builder {

// The feel of the game: every value the level asset, the lock animation and the chunks take
// from the content, in one place.

// Colour of a part that is not yet home in fixed-control mode, and the unfilled colour the
// part material starts with.
engine::Color UnfilledPartColor();

// The level asset's editor-set fields. winEffect may be none (no win effect).
void TuneLevel(game::Level& level, const std::shared_ptr<engine::Prefab>& winEffect);
void TuneObjectPartSettings(game::ObjectPartSettings& settings);

// A chunk's win tilt and rise, with the timing its source gives.
game::AnimationInfo WinRotationAnimation(const AnimationTiming& timing);
game::AnimationInfo WinRiseAnimation(const AnimationTiming& timing);

// How a background decoration drifts and spins (ranges the background draws from).
struct DecorationMotion {
    engine::Vector3 minRotateSpeed{0.0f};
    engine::Vector3 maxRotateSpeed{0.0f};
    engine::Vector3 minMoveSpeed{0.0f};
    engine::Vector3 maxMoveSpeed{0.0f};
    engine::Vector3 minStartEulerAngles{0.0f};
    engine::Vector3 maxStartEulerAngles{0.0f};
};
DecorationMotion MotionOfDecoration(std::string_view name);

}  // namespace content::builder
