#include "engine/core/Random.h"

#include <random>
#include <sstream>

namespace engine {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (max < min) {
        return Range(max, min);
    }
    // Draw in [0, 1] with both ends reachable, then scale.
    const auto bits = Generator()();
    const float t = static_cast<float>(static_cast<double>(bits) / 4294967295.0);
    return min + (max - min) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

std::string Random::SaveState() {
    std::ostringstream out;
    out << Generator();
    return out.str();
}

bool Random::RestoreState(const std::string& state) {
    std::istringstream in(state);
    std::mt19937 restored;
    if (!(in >> restored)) {
        return false;
    }
    Generator() = restored;
    return true;
}

}  // namespace engine
