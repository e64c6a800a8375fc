#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// Recently used chunk paths with the level number that used each, in insertion order.
class ExcludedPaths {
  public:
    using Entry = std::pair<std::string, int>;

    // Overwrites an existing path in place, else appends it.
    void Set(const std::string& path, int levelNumber);
    bool Contains(const std::string& path) const;
    // Keeps only the entries the predicate accepts, in order.
    void KeepIf(const std::function<bool(const Entry&)>& keep);

    std::vector<std::string> Keys() const;
    const std::vector<Entry>& Entries() const { return entries; }
    size_t Count() const { return entries.size(); }

    friend bool operator==(const ExcludedPaths& a, const ExcludedPaths& b) {
        return a.entries == b.entries;
    }

  private:
    std::vector<Entry> entries;
    // Where each path sits in entries: a stored list of many thousand paths is read and
    // written at every level, so the look-up must not scan.
    std::unordered_map<std::string, size_t> index;
};

}  // namespace game
