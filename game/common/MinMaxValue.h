#pragma once

#include "engine/core/FieldVisitor.h"

namespace game {

// A float range set with the content, with a uniform random draw.
struct MinMaxValue {
    float minValue = 0.0f;
    float maxValue = 0.0f;

    // Uniform in [minValue, maxValue], both ends included.
    float RandomValue() const;

    void Visit(engine::FieldVisitor& v) {
        v.Field("minValue", minValue);
        v.Field("maxValue", maxValue);
    }
};

}  // namespace game
