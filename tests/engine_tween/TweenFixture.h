#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace engine::test {

// A fresh manager for each test, made current for the Tweens facade.
class TweenTest : public ::testing::Test {
  protected:
    TweenTest() {
        TweenManager::SetCurrent(&manager);
        previousSink = Log::SetSink(
            [this](LogLevel, std::string_view message) { warnings.emplace_back(message); });
    }
    ~TweenTest() override {
        Log::SetSink(previousSink);
        TweenManager::SetCurrent(nullptr);
    }

    // Tweens `value` to `end`; linear unless the test sets another ease.
    Tween FloatTo(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                          duration)
            .SetEase(Ease::Linear);
    }

    // Steps the manager in `steps` equal scaled (and unscaled) steps of `seconds` in total.
    void Advance(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            manager.Update(seconds / steps, seconds / steps);
        }
    }

    TweenManager manager;
    std::vector<std::string> events;
    std::vector<std::string> warnings;  // what the library logged
    Log::Sink previousSink;
};

}  // namespace engine::test
