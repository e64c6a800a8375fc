/*
 * Collects the processor time between successive frame ends and condenses it into mean, 99th
 * percentile and maximum.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

// Two seconds and 500000 ns give 2000.5 ms. Only differences between readings on the same thread
// are meaningful as frame times.
double FrameStats::ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FrameStats::FrameEnd() {
    const double now = ThreadCpuMs();
    // The first call has no earlier reading to subtract, so it only sets the baseline.
    if (seenFirst) {
        frameMs.push_back(now - lastMs);
    }
    seenFirst = true;
    lastMs = now;
}

FrameStats::Summary FrameStats::Summarize() const {
    Summary summary;
    summary.frames = frameMs.size();
    if (frameMs.empty()) {
        return summary;
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double ms : sorted) {
        total += ms;
    }
    summary.meanMs = total / static_cast<double>(sorted.size());
    // Nearest rank: the smallest value at or above 99 % of the frames.
    const auto rank = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    // With 150 frames, 148.5 rounds up to rank 149, which is index 148; a single frame gives index
    // 0.
    summary.p99Ms = sorted[std::max<size_t>(rank, 1) - 1];
    summary.maxMs = sorted.back();
    return summary;
}

std::string FrameStats::SummaryLine() const {
    const Summary s = Summarize();
    char line[128];
    std::snprintf(line, sizeof line, "frames %zu  cpu-ms mean %.3f p99 %.3f max %.3f", s.frames,
                  s.meanMs, s.p99Ms, s.maxMs);
    return line;
}

}  // namespace engine
