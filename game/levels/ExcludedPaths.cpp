#include "game/levels/ExcludedPaths.h"

#include <algorithm>

namespace game {

void ExcludedPaths::Set(const std::string& path, int levelNumber) {
    for (auto& entry : entries) {
        if (entry.first == path) {
            entry.second = levelNumber;
            return;
        }
    }
    entries.emplace_back(path, levelNumber);
}

bool ExcludedPaths::Contains(const std::string& path) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&path](const Entry& entry) { return entry.first == path; });
}

void ExcludedPaths::KeepIf(const std::function<bool(const Entry&)>& keep) {
    std::erase_if(entries, [&keep](const Entry& entry) { return !keep(entry); });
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
