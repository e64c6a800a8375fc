#pragma once

#include <cstdint>
#include <functional>

namespace game {

// The kit's current time: whole seconds since 1 January 1970 UTC, rounded to the nearest
// second. It is the wall clock at the first reading plus the engine's real-time clock since
// then, so a headless run that steps time faster than real time ages its pacing rules with
// its own clock. Tests set a source of their own.
class KitClock {
  public:
    static std::int64_t Now();
    // Seconds since 1970 as a fractional number; an empty source restores the default.
    static void SetSource(std::function<double()> source);
};

}  // namespace game
