/*
 * Provides the bottom-up views of the two authored part lists and the authoring steps that turn an
 * editable grid into the starting arrangement. Each view is built once from its list, so changes
 * to a list must come before its view is first read. Resize settles the grid together with columns
 * and rows, and Recalculate then relies on those numbers to read the grid.
 */
#include "game/board/Chunk.h"

#include <stdexcept>
#include <string>

#include "game/board/ObjectPart.h"
#include "game/common/Prefabs.h"

namespace game {

// The cache is passed by reference so that one function can fill either member. Only the order
// within a column is reversed: parts listed top, middle, bottom come out bottom, middle, top, and
// the columns keep their places. An empty list still gives a non-null view, so it too is built
// only once.
std::shared_ptr<const PartColumns> Chunk::BottomUp(const PartColumns& authored,
                                                   std::shared_ptr<PartColumns>& cache) {
    if (cache) {
        return cache;
    }
    cache = std::make_shared<PartColumns>();
    for (const ObjectPartColumn& column : authored) {
        ObjectPartColumn& view = cache->emplace_back();
        for (auto it = column.parts.rbegin(); it != column.parts.rend(); ++it) {
            view.Add(*it);
        }
    }
    return cache;
}

std::shared_ptr<const PartColumns> Chunk::AllParts() {
    return BottomUp(allParts, allPartReversed);
}

std::shared_ptr<const PartColumns> Chunk::RandomPartColumns() {
    return BottomUp(randomPartColumns, randomPartReversed);
}

void Chunk::Resize() {
    // A grid whose first column has no entries counts as empty too.
    if (randomParts.empty() || randomParts.front().empty()) {
        randomParts.clear();
        for (const ObjectPartColumn& column : randomPartColumns) {
            randomParts.push_back(column.parts);
            // The last column's count is the one that stays. With counts 3 and then 2, rows
            // becomes 2 and the copy below cuts the first column to two entries.
            rows = column.Count();
        }
        columns = static_cast<int>(randomPartColumns.size());
    }
    const bool sameColumns = static_cast<int>(randomParts.size()) == columns;
    if (sameColumns &&
        (randomParts.empty() || static_cast<int>(randomParts.front().size()) == rows)) {
        return;
    }
    // Must come before the casts to size_t, which would turn -1 into a huge size.
    if (columns < 0 || rows < 0) {
        throw std::invalid_argument("Chunk: cannot size the authoring grid " +
                                    std::to_string(columns) + " by " + std::to_string(rows));
    }
    // The old grid is moved aside so its overlap can be copied back. Going from 3 by 2 to 2 by 4
    // keeps rows 0 and 1 of the first two columns and leaves rows 2 and 3 empty.
    const auto old = std::move(randomParts);
    randomParts.assign(static_cast<size_t>(columns),
                       std::vector<engine::Handle<ObjectPart>>(static_cast<size_t>(rows)));
    for (size_t c = 0; c < randomParts.size() && c < old.size(); ++c) {
        for (size_t r = 0; r < randomParts[c].size() && r < old[c].size(); ++r) {
            randomParts[c][r] = old[c][r];
        }
    }
}

void Chunk::Recalculate() {
    // Built in a local list and moved into place only after the last entry, so a throw midway
    // leaves the authored list as it was.
    PartColumns rebuilt;
    for (int c = 0; c < columns; ++c) {
        ObjectPartColumn& column = rebuilt.emplace_back();
        for (int r = 0; r < rows; ++r) {
            // The column test comes first because the row test indexes with that column.
            if (static_cast<size_t>(c) >= randomParts.size() ||
                static_cast<size_t>(r) >= randomParts[static_cast<size_t>(c)].size()) {
                throw std::out_of_range("Chunk: the authoring grid is smaller than " +
                                        std::to_string(columns) + " by " + std::to_string(rows) +
                                        ": it has no entry [" + std::to_string(c) + "][" +
                                        std::to_string(r) + "]");
            }
            column.Add(randomParts[static_cast<size_t>(c)][static_cast<size_t>(r)]);
        }
    }
    randomPartColumns = std::move(rebuilt);
    Prefabs::SavePrefab(Owner());
}

void Chunk::FillModulePartMeshRendererDebug() {
    for (const auto& part : Owner().GetComponentsInChildren<ObjectPart>(true)) {
        part->FindMeshRendererDebug();
    }
    Prefabs::SavePrefab(Owner());
}

// The two cached views are left out, as they can be rebuilt from the lists visited here.
void Chunk::Visit(engine::FieldVisitor& v) {
    BaseChunk::Visit(v);
    v.Field("chunkInfo", chunkInfo);
    v.Field("fullObject", fullObject);
    v.Field("objectParentTransform", objectParentTransform);
    v.Field("allParts", allParts);
    v.Field("randomPartColumns", randomPartColumns);
    v.Field("randomParts", randomParts);
    v.Field("columns", columns);
    v.Field("rows", rows);
}

}  // namespace game
