/*
 * Inspects one loaded chunk and appends a readable line for each fault found, without changing the
 * chunk. CheckChunk checks the ground of every chunk and goes on to the board only if the chunk is
 * a puzzle. The board checks are layered: shape and membership come first, and the ordering and
 * scramble checks run only once those have passed, because they dereference entries and index both
 * lists together. Part and material checks come last and don't depend on the lists. A set of
 * reported keys keeps a shared material's fault from being repeated.
 */
#include "tools/builder/ChunkCheck.h"

#include <map>
#include <set>

#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/board/Chunk.h"
#include "game/board/ObjectPart.h"

namespace content::builder {

namespace {

using PartHandle = engine::Handle<game::ObjectPart>;

// Holds references to the caller's file name, problem list and reported set, so it must not
// outlive them. One checker serves one chunk, since each message starts with the same file name.
class ChunkChecker {
  public:
    ChunkChecker(const std::string& file, std::vector<std::string>& problems,
                 std::set<std::string>& reported)
        : file(file), problems(problems), reported(reported) {}

    void Problem(const std::string& what) { problems.push_back(file + ": " + what); }

    void Ground(const game::BaseChunk& chunk) {
        const auto filter = chunk.GroundMeshFilter();
        // Stops here because the vertex count below needs both the filter and its mesh.
        if (!filter || !filter->SharedMesh()) {
            Problem("groundMeshFilter is not set or has no mesh (chunk placement needs it)");
            return;
        }
        if (filter->SharedMesh()->VertexCount() == 0) {
            Problem("the ground mesh is empty");
        }
    }

    void Puzzle(const game::Chunk& chunk) {
        const auto parent = chunk.ObjectParentTransform();
        // Everything after this searches below the parent, so a missing one ends the puzzle
        // checks, whereas a missing fullObject is reported and the rest goes on.
        if (!parent) {
            Problem("objectParentTransform is not set");
            return;
        }
        const auto full = chunk.FullObject();
        if (!full) {
            Problem("fullObject is not set");
        } else {
            if (full->ActiveSelf()) {
                Problem("fullObject '" + full->Name() +
                        "' is active; it is shown only after a win");
            }
            if (!full->GetComponentInChildren<engine::MeshRenderer>(true)) {
                Problem("fullObject '" + full->Name() + "' has no mesh renderer");
            }
        }
        const auto parts = parent->GetComponentsInChildren<game::ObjectPart>(true);
        if (parts.empty()) {
            Problem("no ObjectPart below objectParentTransform '" + parent->Name() + "'");
            return;
        }
        // Counts the parts in the whole chunk and takes away those below the parent: 14 in total
        // with 12 below the parent means 2 stand outside.
        const size_t outside =
            chunk.Owner().GetComponentsInChildren<game::ObjectPart>(true).size() - parts.size();
        if (outside > 0) {
            Problem(std::to_string(outside) + " ObjectPart(s) stand outside objectParentTransform");
        }
        // The order matters: allParts is measured first, and the scrambled list is skipped if that
        // fails, because Shape compares it with the first column of allParts, which must exist.
        const bool shapeOk = Shape("allParts", chunk.allParts, chunk) &&
                             Shape("randomPartColumns", chunk.randomPartColumns, chunk);
        // Both membership checks run in statements of their own, so a fault in one list doesn't
        // hide faults in the other, and a bad shape doesn't hide either.
        const bool allOnce = EveryPartOnce("allParts", chunk.allParts, parts);
        const bool randomOnce = EveryPartOnce("randomPartColumns", chunk.randomPartColumns, parts);
        if (shapeOk && allOnce) {
            HomeOrder(chunk.allParts);
        }
        if (shapeOk && allOnce && randomOnce && Solved(chunk)) {
            Problem("randomPartColumns equals allParts: the level would be won before it starts");
        }
        for (const auto& part : parts) {
            Part(*part);
        }
    }

  private:
    std::string Where(const std::string& list, size_t column, size_t row) {
        return list + "[" + std::to_string(column) + "][" + std::to_string(row) + "]";
    }

    // Rectangular, with the same shape as allParts, no empty entries.
    bool Shape(const std::string& list, const game::PartColumns& columns,
               const game::Chunk& chunk) {
        // An empty list returns at once; when allParts itself is being checked, this also guards
        // the front() call below.
        if (columns.empty()) {
            Problem(list + " has no columns");
            return false;
        }
        bool ok = true;
        if (columns.size() != chunk.allParts.size()) {
            Problem(list + " has " + std::to_string(columns.size()) + " columns, allParts " +
                    std::to_string(chunk.allParts.size()));
            ok = false;
        }
        // The first column of allParts sets the height for both lists. With column counts 4, 4 and
        // 3, only column 2 is reported; with a height of 0, every column is.
        const int rows = chunk.allParts.front().Count();
        for (size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].Count() != rows || rows == 0) {
                Problem(list + " column " + std::to_string(c) + " holds " +
                        std::to_string(columns[c].Count()) + " part(s), column 0 of allParts " +
                        std::to_string(rows) + ": the board is not a rectangle");
                ok = false;
            }
            for (size_t r = 0; r < columns[c].parts.size(); ++r) {
                if (!columns[c].parts[r]) {
                    Problem(Where(list, c, r) + " is empty");
                    ok = false;
                }
            }
        }
        return ok;
    }

    // Compares the list with the parts found below the parent in three ways: parts listed more
    // than once, parts not listed, and listed parts that aren't below the parent. All three passes
    // run, so one call can report several kinds of fault.
    bool EveryPartOnce(const std::string& list, const game::PartColumns& columns,
                       const std::vector<PartHandle>& parts) {
        std::map<const game::ObjectPart*, int> seen;
        bool ok = true;
        for (size_t c = 0; c < columns.size(); ++c) {
            for (size_t r = 0; r < columns[c].parts.size(); ++r) {
                const game::ObjectPart* part = columns[c].parts[r].Get();
                // Testing for exactly 2 reports a part once however often it recurs: one at
                // [0][0], [1][2] and [2][1] is reported at [1][2] only. Null entries are skipped
                // because Shape reports them.
                if (part && ++seen[part] == 2) {
                    Problem("part '" + part->Owner().Name() + "' stands twice in " + list +
                            " (again at " + Where(list, c, r) + ")");
                    ok = false;
                }
            }
        }
        const std::set<const game::ObjectPart*> known = [&] {
            std::set<const game::ObjectPart*> set;
            for (const auto& part : parts) {
                set.insert(part.Get());
            }
            return set;
        }();
        for (const auto& part : parts) {
            if (!seen.contains(part.Get())) {
                Problem("part '" + part->Owner().Name() + "' is missing from " + list);
                ok = false;
            }
        }
        // The map is keyed by pointer, so these messages come in address order, which can differ
        // between runs.
        for (const auto& [part, count] : seen) {
            if (!known.contains(part)) {
                Problem(list + " names '" + part->Owner().Name() +
                        "', which is not a part below objectParentTransform");
                ok = false;
            }
        }
        return ok;
    }

    // Columns left to right by world x; each column from its top part down.
    void HomeOrder(const game::PartColumns& columns) {
        // Dereferences every entry without a test, so it may run only after Shape has passed for
        // allParts.
        for (size_t c = 0; c < columns.size(); ++c) {
            const auto& column = columns[c].parts;
            for (size_t r = 0; r + 1 < column.size(); ++r) {
                // Written as a negated comparison so that equal heights fail too, as does a
                // position that isn't a number.
                if (!(column[r]->Owner().Position().y > column[r + 1]->Owner().Position().y)) {
                    Problem("allParts column " + std::to_string(c) + " is not top part first: '" +
                            column[r]->Owner().Name() + "' stands no higher than '" +
                            column[r + 1]->Owner().Name() + "' below it in the list");
                }
            }
            if (c + 1 == columns.size()) {
                continue;
            }
            // Each column is compared with the rightmost part of the one before it. If column 0
            // has parts at x = 0 and x = 0.2, a part of column 1 at x = 0.1 is reported. Comparing
            // neighbours is enough, since the order carries on from column to column.
            float right = std::numeric_limits<float>::lowest();
            for (const auto& part : column) {
                right = std::max(right, part->Owner().Position().x);
            }
            for (const auto& part : columns[c + 1].parts) {
                if (!(part->Owner().Position().x > right)) {
                    Problem("allParts columns " + std::to_string(c) + " and " +
                            std::to_string(c + 1) + " are not ordered by x: '" +
                            part->Owner().Name() + "' does not stand right of column " +
                            std::to_string(c));
                    // One message for each pair of columns is enough; a misplaced column would
                    // otherwise repeat it for every part.
                    break;
                }
            }
        }
    }

    // Compares the handles slot by slot, so a single part out of place makes the board unsolved.
    // It indexes the scrambled list by the column count of allParts and so needs Shape to have
    // passed for both.
    static bool Solved(const game::Chunk& chunk) {
        for (size_t c = 0; c < chunk.allParts.size(); ++c) {
            if (chunk.allParts[c].parts != chunk.randomPartColumns[c].parts) {
                return false;
            }
        }
        return true;
    }

    // The collider and mesh checks come before the renderer check, whose early return skips only
    // the materials.
    void Part(const game::ObjectPart& part) {
        const engine::SceneObject& object = part.Owner();
        const std::string name = "part '" + object.Name() + "'";
        const auto collider = object.GetComponent<engine::Collider>();
        if (!collider || !static_cast<const engine::Component&>(*collider).Enabled()) {
            Problem(name + " has no enabled collider: pointer presses cannot reach it");
        } else if (const auto box = object.GetComponent<engine::BoxCollider>();
                   box && (box->size.x <= 0 || box->size.y <= 0 || box->size.z <= 0)) {
            Problem(name + " has a box collider of no size");
        }
        const auto filter = object.GetComponent<engine::MeshFilter>();
        if (!filter || !filter->SharedMesh() || filter->SharedMesh()->SubMeshCount() == 0) {
            Problem(name + " has no mesh filter with a mesh");
        }
        const auto renderer = part.partMeshRenderer;
        if (!renderer) {
            Problem(name + ": partMeshRenderer is not set");
            return;
        }
        if (renderer->SharedMaterials().empty()) {
            Problem(name + ": its mesh renderer has no material");
        }
        for (const auto& material : renderer->SharedMaterials()) {
            Material(name, material);
        }
    }

    void Material(const std::string& partName, const std::shared_ptr<engine::Material>& material) {
        if (!material) {
            Problem(partName + " has an empty material slot");
            return;
        }
        const std::string label = material->ResourcePath().empty()
                                      ? "a material"
                                      : "the material '" + material->ResourcePath() + "'";
        // Gathers all the faults first, so a material lacking both properties and the right shader
        // gives three separate messages.
        std::vector<std::string> missing;
        if (!material->floats.contains(game::ObjectPart::FACTOR_SHADER_ID)) {
            missing.push_back("the float \"" + std::string(game::ObjectPart::FACTOR_SHADER_ID) +
                              "\"");
        }
        if (!material->colors.contains(game::ObjectPart::UNFILLED_COLOR_SHADER_ID)) {
            missing.push_back("the colour \"" +
                              std::string(game::ObjectPart::UNFILLED_COLOR_SHADER_ID) + "\"");
        }
        if (material->shader != "Part") {
            missing.push_back("the part shader (it uses \"" + material->shader + "\")");
        }
        for (const auto& what : missing) {
            // Shared materials would repeat this for every part; once says it.
            const std::string key = material->ResourcePath().empty()
                                        ? file + partName + what
                                        : material->ResourcePath() + what;
            if (reported.insert(key).second) {
                Problem(label + " of " + partName + " lacks " + what);
            }
        }
    }

    const std::string& file;
    std::vector<std::string>& problems;
    std::set<std::string>& reported;
};

}  // namespace

void CheckChunk(const game::BaseChunk& chunk, const std::string& file,
                std::vector<std::string>& problems, std::set<std::string>* reportedMaterials) {
    // Without a set from the caller, repeats are suppressed within this chunk only; passing the
    // same set for several chunks reports a shared material's fault once across all of them.
    std::set<std::string> ownSet;
    ChunkChecker checker(file, problems, reportedMaterials ? *reportedMaterials : ownSet);
    checker.Ground(chunk);
    if (const auto* puzzle = dynamic_cast<const game::Chunk*>(&chunk)) {
        checker.Puzzle(*puzzle);
    }
}

}  // namespace content::builder
