#pragma once

#include <functional>
#include <string>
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

    friend bool operator==(const ExcludedPaths&, const ExcludedPaths&) = default;

  private:
    std::vector<Entry> entries;
};

}  // namespace game
