#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content::builder {

struct CheckReport {
    int chunks = 0;   // chunk assets looked at
    int paths = 0;    // catalogue paths looked at
    int windows = 0;  // window assets looked at
    // "<file>: <problem>", file relative to the content folder.
    std::vector<std::string> problems;

    bool Ok() const { return problems.empty(); }
};

// Checks the content folder as the game will load it: every path of the catalogue loads as a
// chunk through Resources, every puzzle chunk keeps the board's invariants (a rectangular
// board, every part exactly once in both arrangements, columns ordered left to right with
// their top part first, a collider and a renderer on every part, materials with both part
// shader properties, a scrambled start), every group the sequence names holds enough chunks,
// the level asset and the lock settings load, and the window assets hold together (see
// CheckWindowAssets).
CheckReport CheckContent(const std::filesystem::path& contentDir);

}  // namespace content::builder
