#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One impression: "i" for an interstitial, "r" for a reward.
struct ImpressionObject {
    std::string Type;
    std::int64_t Timestamp = 0;
    int CPM = 0;
};

// The impressions of this run, newest last; only the latest ones are kept.
class ImpressionLogManager {
  public:
    struct Entry {
        ImpressionObject impression;
        std::string adUnitId;
    };
    static constexpr size_t KEPT = 100;

    static void SaveNewImpression(const ImpressionObject& impression, const std::string& adUnitId);
    static const std::vector<Entry>& Impressions();
    static void Clear();
};

}  // namespace game
