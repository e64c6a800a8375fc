/*
 * Answers the game's switches: the background choice lives in the stored settings, while the
 * control modes and the level paths are asked of the kit on each call and not cached here.
 */
#include "game/flow/services/AbTestController.h"

#include "engine/settings/StoredSettings.h"
#include "game/flow/services/TavKitController.h"
#include "game/kit/TavKit.h"

namespace game {

bool AbTestController::IsDefaultBackground() {
    // With nothing stored this reads 0, so the answer is false until the switch is set.
    return engine::StoredSettings::Current().GetInt(IS_DEFAULT_BACKGROUND, 0) == 1;
}

void AbTestController::SetIsDefaultBackground(bool value) {
    engine::StoredSettings::Current().SetInt(IS_DEFAULT_BACKGROUND, value ? 1 : 0);
}

bool AbTestController::IsFixedControl() {
    return TavKit::GameConfig().is_fixed_control == 1;
}

bool AbTestController::IsDiagonalControl() {
    return TavKit::GameConfig().is_diagonal_control == 1;
}

std::optional<std::string> AbTestController::PregeneratedLevelPaths() {
    return TavKitController::PregeneratedLevels();
}

}  // namespace game
