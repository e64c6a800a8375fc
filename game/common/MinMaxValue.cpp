/*
 * Makes a fresh draw between the two stored bounds on each call.
 */
#include "game/common/MinMaxValue.h"

#include "engine/core/Random.h"

namespace game {

float MinMaxValue::RandomValue() const {
    return engine::Random::Range(minValue, maxValue);
}

}  // namespace game
