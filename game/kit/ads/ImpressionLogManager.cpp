/*
 * Keeps the impressions in one static list, in memory. A save that finds KEPT entries drops the
 * oldest first, so the list stays at 100 or fewer.
 */
#include "game/kit/ads/ImpressionLogManager.h"

namespace game {

namespace {

std::vector<ImpressionLogManager::Entry>& Entries() {
    static std::vector<ImpressionLogManager::Entry> entries;
    return entries;
}

}  // namespace

void ImpressionLogManager::SaveNewImpression(const ImpressionObject& impression,
                                             const std::string& adUnitId) {
    auto& entries = Entries();
    if (entries.size() >= KEPT) {
        entries.erase(entries.begin());
    }
    entries.push_back({impression, adUnitId});
}

// This is the live list: later saves and Clear change it under the caller.
const std::vector<ImpressionLogManager::Entry>& ImpressionLogManager::Impressions() {
    return Entries();
}

void ImpressionLogManager::Clear() {
    Entries().clear();
}

}  // namespace game
