#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The engine's one uniform generator. Unseeded (from the system) in the game; tests seed it.
class Random {
  public:
    static void InitState(std::uint32_t seed);
    // [min, max): an empty range gives min.
    static int Range(int min, int max);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1].
    static float Value();
    // The generator's whole state as text (its seed and the draws since), and back (a session
    // record's level start); false for text that is not such a state, which leaves the
    // generator as it was.
    static std::string SaveState();
    static bool RestoreState(const std::string& state);
};

}  // namespace engine
