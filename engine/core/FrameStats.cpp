#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

constexpr double FIRST_BUCKET_MS = 1e-3;
constexpr double GROWTH = 1.01;

size_t BucketOf(double ms) {
    if (!(ms > FIRST_BUCKET_MS)) {
        return 0;
    }
    const double index = std::log(ms / FIRST_BUCKET_MS) / std::log(GROWTH);
    return std::min(static_cast<size_t>(index) + 1, FrameStats::BUCKETS - 1);
}

// The top of a bucket: every time counted in it is at or below this.
double BucketTop(size_t bucket) {
    return FIRST_BUCKET_MS * std::pow(GROWTH, static_cast<double>(bucket));
}

}  // namespace

// Two seconds and 500000 ns give 2000.5 ms. Only differences between readings on the same thread
// are meaningful as frame times.
double FrameStats::ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FrameStats::FrameEnd() {
    const double now = ThreadCpuMs();
    if (seenFirst) {
        Add(now - lastMs);
    }
    seenFirst = true;
    lastMs = now;
}

void FrameStats::Add(double ms) {
    ms = std::max(ms, 0.0);
    ++frames;
    totalMs += ms;
    minMs = frames == 1 ? ms : std::min(minMs, ms);
    maxMs = std::max(maxMs, ms);
    histogram[BucketOf(ms)] += 1;
    // The slowest few, slowest first; frame numbers count the unmeasured first step as 1.
    const std::pair<double, size_t> entry{ms, frames + 1};
    if (slowestCount < SLOWEST_KEPT) {
        slowest[slowestCount++] = entry;
    } else if (ms > slowest[SLOWEST_KEPT - 1].first) {
        slowest[SLOWEST_KEPT - 1] = entry;
    } else {
        return;
    }
    for (size_t i = slowestCount - 1; i > 0 && slowest[i - 1].first < slowest[i].first; --i) {
        std::swap(slowest[i - 1], slowest[i]);
    }
}

std::vector<std::pair<double, size_t>> FrameStats::Slowest() const {
    return {slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(slowestCount)};
}

FrameStats::Summary FrameStats::Summarize() const {
    Summary summary;
    summary.frames = frames;
    if (frames == 0) {
        return summary;
    }
    summary.meanMs = totalMs / static_cast<double>(frames);
    summary.maxMs = maxMs;
    // Nearest rank: the bucket holding the smallest value at or above 99 % of the frames,
    // read as its top (never above the slowest frame, never below the fastest).
    const auto rank =
        std::max<size_t>(static_cast<size_t>(std::ceil(0.99 * static_cast<double>(frames))), 1);
    size_t seen = 0;
    size_t bucket = 0;
    for (; bucket < BUCKETS; ++bucket) {
        seen += histogram[bucket];
        if (seen >= rank) {
            break;
        }
    }
    summary.p99Ms = std::clamp(BucketTop(bucket), minMs, maxMs);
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
