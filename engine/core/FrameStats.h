#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// The processor time of every frame but the first, measured on this thread from the end of
// one frame to the end of the next (so what runs between two steps counts with the next).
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
    const std::vector<double>& FrameMs() const { return frameMs; }

    // This thread's processor time in milliseconds.
    static double ThreadCpuMs();

  private:
    bool seenFirst = false;
    double lastMs = 0.0;
    std::vector<double> frameMs;
};

}  // namespace engine
