#include "engine/core/Random.h"

#include <random>
#include <sstream>

namespace engine {
namespace {

// The generator with its seed and the draws taken since: that pair is its whole state, in a
// few bytes rather than the 624 words of the generator itself.
struct CountedGenerator {
    using result_type = std::mt19937::result_type;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()() {
        ++draws;
        return generator();
    }
    void Seed(std::uint32_t value) {
        seed = value;
        draws = 0;
        generator.seed(value);
    }

    std::uint32_t seed = 0;
    unsigned long long draws = 0;
    std::mt19937 generator;
};

CountedGenerator& Generator() {
    static CountedGenerator generator = [] {
        CountedGenerator made;
        made.Seed(std::random_device{}());
        return made;
    }();
    return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().Seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The distribution includes both its bounds, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (max < min) {
        return Range(max, min);
    }
    // Draw in [0, 1] with both ends reachable, then scale.
    const auto bits = Generator()();
    // The largest draw, 4294967295, gives exactly 1.
    const float t = static_cast<float>(static_cast<double>(bits) / 4294967295.0);
    return min + (max - min) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

std::string Random::SaveState() {
    return std::to_string(Generator().seed) + " " + std::to_string(Generator().draws);
}

bool Random::RestoreState(const std::string& state) {
    std::istringstream in(state);
    std::uint32_t seed = 0;
    unsigned long long draws = 0;
    char rest = 0;
    if (!(in >> seed >> draws) || (in >> rest)) {
        return false;
    }
    CountedGenerator& generator = Generator();
    generator.Seed(seed);
    // A few million draws an hour of play: discarding them takes milliseconds.
    generator.generator.discard(draws);
    generator.draws = draws;
    return true;
}

}  // namespace engine
