#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// The processor time of every frame but the first, measured on this thread from the end of
// one frame to the end of the next (so what runs between two steps counts with the next).
// Memory stays the same however long the run: the times go into a histogram of buckets
// 1 % wide (the p99 is read from it), and only the slowest few frames are kept by number.
class FrameStats : public EngineSystem {
  public:
    void FrameEnd() override;

    struct Summary {
        size_t frames = 0;
        double meanMs = 0.0;
        double p99Ms = 0.0;
        double maxMs = 0.0;
    };
    Summary Summarize() const;
    // "frames N  cpu-ms mean M p99 P max X"
    std::string SummaryLine() const;

    // Counts one frame of ms milliseconds (FrameEnd does it for the measured frames).
    void Add(double ms);

    // The slowest frames, slowest first: (milliseconds, frame number from 2, the first step
    // being frame 1).
    static constexpr size_t SLOWEST_KEPT = 10;
    std::vector<std::pair<double, size_t>> Slowest() const;

    // This thread's processor time in milliseconds.
    static double ThreadCpuMs();

    // Buckets from 1 microsecond up, each 1 % wider than the one before (about 29 s at the
    // top; slower frames share the top bucket).
    static constexpr size_t BUCKETS = 1800;

  private:
    bool seenFirst = false;
    double lastMs = 0.0;
    size_t frames = 0;
    double totalMs = 0.0;
    double maxMs = 0.0;
    double minMs = 0.0;
    std::array<std::uint32_t, BUCKETS> histogram{};
    std::array<std::pair<double, size_t>, SLOWEST_KEPT> slowest{};
    size_t slowestCount = 0;
};

}  // namespace engine
