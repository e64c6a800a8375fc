/*
 * Checks authored board values and returns what it finds as text instead of throwing, so one call
 * can report several problems; an empty list means none were found. The chunk check runs both part
 * lists through the same shape test, which also counts the parts it meets, and compares the counts
 * only if both shapes hold. The chunk and level checks share one gap range and one gap message.
 */
#include "game/board/BoardContent.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "game/board/Chunk.h"
#include "game/board/Level.h"
#include "game/board/ObjectPart.h"

namespace game {

namespace {

// %g drops trailing zeros and keeps at most six significant digits, so 5.0f reads "5" and the text
// fits the buffer easily.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Both ends are allowed: 0 and 5 pass, 5.1 does not.
bool GapInRange(float gap) {
    return gap >= 0.0f && gap <= MAX_DISTANCE_BETWEEN_PARTS;  // false for NaN too
}

std::string GapProblem(const std::string& field, const std::string& value) {
    return field + " of " + value + " is outside 0.." + Number(MAX_DISTANCE_BETWEEN_PARTS) +
           " (the board would leave the screen)";
}

// Columns of the same non-zero height, every slot set; the parts counted into `parts`.
bool Rectangle(const char* list, const PartColumns& columns, size_t rows,
               std::map<const ObjectPart*, int>& parts, std::vector<std::string>& problems) {
    bool ok = true;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].parts.size() != rows) {
            problems.push_back(std::string(list) + "[" + std::to_string(c) + "] holds " +
                               std::to_string(columns[c].parts.size()) + " part(s) where " +
                               std::to_string(rows) + " are needed: the board is not a rectangle");
            ok = false;
        }
        // Runs to the column's own length, not to rows, so empty slots are still reported in a
        // column of the wrong height.
        for (size_t r = 0; r < columns[c].parts.size(); ++r) {
            const ObjectPart* part = columns[c].parts[r].Get();
            if (!part) {
                problems.push_back(std::string(list) + "[" + std::to_string(c) + "][" +
                                   std::to_string(r) + "] is not set");
                ok = false;
            } else {
                // Counted by address, so the same part in two slots gives 2, while two distinct
                // parts give 1 each.
                ++parts[part];
            }
        }
    }
    return ok;
}

}  // namespace

std::vector<std::string> ChunkBoardProblems(const BaseChunk& chunk) {
    std::vector<std::string> problems;
    const auto* board = dynamic_cast<const Chunk*>(&chunk);
    if (!board) {
        return problems;
    }
    const PartColumns& home = board->allParts;
    // Has to precede the reading of rows: front() on an empty vector is undefined, and a first
    // column without parts would make zero the required height.
    if (home.empty() || home.front().parts.empty()) {
        problems.push_back("allParts holds no parts: there is no board to play");
        return problems;
    }
    const size_t rows = home.front().parts.size();
    std::map<const ObjectPart*, int> homeParts;
    std::map<const ObjectPart*, int> startParts;
    bool ok = Rectangle("allParts", home, rows, homeParts, problems);
    // Rectangle compares only column heights, so a differing number of columns must be caught
    // here.
    if (board->randomPartColumns.size() != home.size()) {
        problems.push_back("randomPartColumns has " +
                           std::to_string(board->randomPartColumns.size()) +
                           " column(s), allParts " + std::to_string(home.size()));
        ok = false;
    }
    // The call stands left of && so that it runs even when ok is already false; the other way
    // round, problems of the second list would go unreported.
    ok = Rectangle("randomPartColumns", board->randomPartColumns, rows, startParts, problems) && ok;
    // Compares parts and their counts, not their positions. With A and B at home and A twice at
    // the start, {A:1, B:1} differs from {A:2}. Skipped after a shape problem, which would make
    // the counts differ anyway.
    if (ok && homeParts != startParts) {
        problems.push_back(
            "randomPartColumns does not hold each part of allParts exactly once: the board could "
            "never be solved");
    }
    const ChunkInfo& info = board->chunkInfo;
    // The chunk's gaps matter only when they override the level's, so they are not checked
    // otherwise.
    if (info.isOverrideDistanceBetweenParts &&
        !(GapInRange(info.distanceBetweenParts.x) && GapInRange(info.distanceBetweenParts.y))) {
        problems.push_back(GapProblem("chunkInfo.distanceBetweenParts",
                                      "(" + Number(info.distanceBetweenParts.x) + ", " +
                                          Number(info.distanceBetweenParts.y) + ")"));
    }
    return problems;
}

std::vector<std::string> LevelBoardProblems(const Level& level) {
    std::vector<std::string> problems;
    // Written as a negated test so that NaN, which fails every comparison, is reported along with
    // zero, negative and infinite speeds.
    if (!(level.changeObjectsSpeed > 0.0f && std::isfinite(level.changeObjectsSpeed))) {
        problems.push_back("changeObjectsSpeed of " + Number(level.changeObjectsSpeed) +
                           " must be positive (parts would never reach a slot)");
    }
    for (const auto& [name, gap] :
         {std::pair{"xDistanceBetweenParts", level.xDistanceBetweenParts},
          std::pair{"yDistanceBetweenParts", level.yDistanceBetweenParts}}) {
        if (!GapInRange(gap)) {
            problems.push_back(GapProblem(name, Number(gap)));
        }
    }
    return problems;
}

}  // namespace game
