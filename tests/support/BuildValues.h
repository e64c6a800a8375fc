#pragma once

#include "game/kit/TavKit.h"
#include "game/levels/Generator.h"

namespace game::test {

// The bonus interval comes from the catalogue in a development build and from the remote
// configuration in the shipped build. A test that needs one sets both, so that it holds in
// either build and whatever shipped configuration is compiled in.
inline void SetBonusInterval(Generator& generator, int interval) {
    generator.levelsCountForBonus = interval;
    TavKit::GameConfig().levels_between_bonus_level = interval;
}

}  // namespace game::test
