/*
 * Keeps a list of used paths in insertion order beside a hash index of their positions. Both must
 * change together.
 */
#include "game/levels/ExcludedPaths.h"

#include <algorithm>

namespace game {

void ExcludedPaths::Set(const std::string& path, int levelNumber) {
    // The size before the append is the position the new entry will get.
    const auto [it, added] = index.try_emplace(path, entries.size());
    if (!added) {
        entries[it->second].second = levelNumber;
        return;
    }
    entries.emplace_back(path, levelNumber);
}

bool ExcludedPaths::Contains(const std::string& path) const {
    return index.contains(path);
}

void ExcludedPaths::KeepIf(const std::function<bool(const Entry&)>& keep) {
    std::erase_if(entries, [&keep](const Entry& entry) { return !keep(entry); });
    // Erasing shifts the later entries, so the old positions are useless and the index is built
    // anew.
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        index.emplace(entries[i].first, i);
    }
}

std::vector<std::string> ExcludedPaths::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) {
        keys.push_back(entry.first);
    }
    return keys;
}

}  // namespace game
