/*
 * Turns pointer, key and pad input into changes of the arrangement. A drag step moves the part
 * itself, then looks for a slot near enough to take: a row or column move shifts the parts in
 * between by one place, a diagonal move swaps two parts. The arrangement changes while the part is
 * still held, so the displaced parts travel at once and the dragged one settles on release. Each
 * move ends in CheckOnComplete, and ShiftPart feeds the same handlers with made-up steps, so keys
 * and pointer follow the same rules.
 */
#include <cmath>

#include "game/board/Level.h"
#include "game/board/ObjectPart.h"
#include "game/flow/services/AbTestController.h"

namespace game {

namespace {

// Distance on the board plane; a difference in depth between part and slot does not count.
float DistanceXY(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::distance(engine::Vector2(a.x, a.y), engine::Vector2(b.x, b.y));
}

}  // namespace

void Level::ObjectPartOnDown(ObjectPart& objectPart) {
    // Raised ahead of the checks, so a press on a locked part or outside Game is reported too,
    // though it gets no scale feedback.
    OnPartPressed.Raise();
    if (!IsLevelEnded() && !objectPart.IsLocked() && currentLevelState == LevelState::Game) {
        ChangeObjectScale(engine::Handle<ObjectPart>(&objectPart), upScaleAnimationInfo,
                          endUpScale);
    }
}

void Level::ObjectPartOnDrag(ObjectPart& objectPart, engine::Vector2 deltaPosition) {
    if (IsLevelEnded() || objectPart.IsLocked() || currentLevelState != LevelState::Game) {
        return;
    }
    const engine::Handle<ObjectPart> dragged(&objectPart);
    // A travel still running would keep overwriting the position set by the drag.
    StopMoving(dragged);

    int c0 = 0;
    int r0 = 0;
    // The part must be on the board: an index of -1 turns into a huge unsigned value and at()
    // throws.
    FindIndexOfObjectPart(dragged, currentObjectParts, c0, r0);
    const engine::Vector3 p = objectPart.Owner().Position();

    // Candidate slot: the nearest in x and y to where the part was before this step.
    int cc = 0;
    int rc = 0;
    float best = glm::distance(p, SlotPosition(0, 0));
    for (size_t i = 0; i < currentObjectParts.size(); ++i) {
        const int column = static_cast<int>(i);
        for (int j = 0; j < currentObjectParts[i].Count(); ++j) {
            if (currentObjectParts[i][j] == dragged) {
                continue;
            }
            const float dist = DistanceXY(p, SlotPosition(column, j));
            if (dist < best) {
                cc = column;
                rc = j;
                best = dist;
            }
        }
    }
    // The candidate is measured from where the part stood before this step, so a long jump may
    // take effect one step later. With the threshold at 0.3, a part in the middle column at x = 0
    // that jumps to a slot at 1.3 has no candidate yet; the next step, even one of zero length,
    // finds that slot at distance 0.
    const bool hasCandidate = best <= minDistanceForSuccessSwipe;

    // Follow the pointer inside the rectangle of the part's own row (x) and column (y).
    const int lastColumn = static_cast<int>(currentObjectParts.size()) - 1;
    // The limits below read row r0 in the first and last columns, so the columns are expected to
    // be equally long.
    const int lastRow = currentObjectParts.at(static_cast<size_t>(c0)).Count() - 1;
    float x = p.x + deltaPosition.x;
    x = std::max(x, SlotPosition(0, r0).x);
    x = std::min(x, SlotPosition(lastColumn, r0).x);
    float y = p.y + deltaPosition.y;
    y = std::max(y, SlotPosition(c0, 0).y);
    y = std::min(y, SlotPosition(c0, lastRow).y);
    objectPart.Owner().SetPosition(engine::Vector3(x, y, p.z));

    // The part has already followed the pointer; without a free candidate just the arrangement
    // stays as it is.
    if (!hasCandidate || IsPartLocked(cc, rc)) {
        return;
    }
    // A candidate in another row and another column is swapped directly, and the return keeps a
    // line move from following in the same step.
    if ((AbTestController::IsDiagonalControl() || AbTestController::IsFixedControl()) && cc != c0 &&
        rc != r0) {
        DiagonalMove(objectPart, *PartAt(cc, rc));
        return;
    }
    TryYMove(objectPart);
    // TryXMove looks the part up again, because the column move before it may have changed its
    // row.
    TryXMove(objectPart);
}

bool Level::ShiftPart(int column, int row, int columnStep, int rowStep) {
    // The last test wants exactly one step to be non-zero: (1, 0) passes, while (0, 0) and (1, 1)
    // are refused.
    if (IsLevelEnded() || currentLevelState != LevelState::Game || column < 0 || row < 0 ||
        column >= static_cast<int>(currentObjectParts.size()) ||
        row >= currentObjectParts[static_cast<size_t>(column)].Count() ||
        (columnStep != 0) == (rowStep != 0)) {
        return false;
    }
    const engine::Handle<ObjectPart> part = PartAt(column, row);
    if (!part || part->IsLocked()) {
        return false;
    }
    // The next slot that way that is not locked.
    int c = column;
    int r = row;
    // From column 0 with a step of +1 and column 1 locked, the search ends at column 2. Running
    // off the board returns before the press, so a refused move gives no feedback and raises no
    // event.
    do {
        c += columnStep;
        r += rowStep;
        if (c < 0 || c >= static_cast<int>(currentObjectParts.size()) || r < 0 ||
            r >= currentObjectParts[static_cast<size_t>(c)].Count()) {
            return false;
        }
    } while (IsPartLocked(c, r));

    ObjectPart& moved = *part;
    ObjectPartOnDown(moved);
    // From its own slot, wherever a travel has taken it meanwhile: the first step puts it on
    // the other slot, the second lets the level see it there.
    StopMoving(part);
    moved.Owner().SetPosition(SlotPosition(column, row));
    const engine::Vector3 step = SlotPosition(c, r) - SlotPosition(column, row);
    ObjectPartOnDrag(moved, engine::Vector2(step.x, step.y));
    // The first step can already complete the board, which ends the level.
    if (!IsLevelEnded()) {
        ObjectPartOnDrag(moved, engine::Vector2(0.0f));
    }
    ObjectPartOnUp(moved);
    int x = 0;
    int y = 0;
    FindIndexOfObjectPart(part, currentObjectParts, x, y);
    return x != column || y != row;
}

void Level::ShowFocus(int column, int row, bool up) {
    if (IsLevelEnded() || currentLevelState != LevelState::Game || column < 0 || row < 0 ||
        column >= static_cast<int>(currentObjectParts.size()) ||
        row >= currentObjectParts[static_cast<size_t>(column)].Count()) {
        return;
    }
    const engine::Handle<ObjectPart> part = PartAt(column, row);
    // A locked part is passed over under fixed control alone; in the other modes it still shows
    // the focus.
    if (!part || (part->IsLocked() && AbTestController::IsFixedControl())) {
        return;
    }
    if (up) {
        ChangeObjectScale(part, upScaleAnimationInfo, endUpScale);
    } else {
        ChangeObjectScale(part, downScaleAnimationInfo, endDownScale);
    }
}

// The part's own slot competes with the others, so a part still nearest to it stays where it is.
// The slot is chosen by full distance, but the threshold looks at y alone, the direction of the
// move.
void Level::TryYMove(ObjectPart& objectPart) {
    int c = 0;
    int a = 0;
    FindIndexOfObjectPart(engine::Handle<ObjectPart>(&objectPart), currentObjectParts, c, a);
    const engine::Vector3 q = objectPart.Owner().Position();
    const int count = currentObjectParts.at(static_cast<size_t>(c)).Count();

    float best = glm::distance(q, SlotPosition(c, 0));
    int idx = IsPartLocked(c, 0) ? -1 : 0;
    for (int j = 1; j < count; ++j) {
        const float dist = glm::distance(q, SlotPosition(c, j));
        if (!IsPartLocked(c, j) && dist < best) {
            idx = j;
            best = dist;
        }
    }
    if (idx == a || idx < 0 || idx >= count) {
        return;
    }
    if (std::abs(q.y - SlotPosition(c, idx).y) < minDistanceForSuccessSwipe) {
        // Dragged from row 3 to row 1, the parts in rows 1 and 2 shift by +1 into 2 and 3; dragged
        // from row 0 to row 2, the parts in rows 1 and 2 shift by -1 into 0 and 1.
        if (idx < a) {
            MoveYObjects(c, idx, a - 1, +1);
        } else {
            MoveYObjects(c, a + 1, idx, -1);
        }
    }
}

void Level::TryXMove(ObjectPart& objectPart) {
    int a = 0;
    int r = 0;
    FindIndexOfObjectPart(engine::Handle<ObjectPart>(&objectPart), currentObjectParts, a, r);
    const engine::Vector3 q = objectPart.Owner().Position();
    const int count = static_cast<int>(currentObjectParts.size());

    int idx = 0;
    // This start value lets a locked column 0 drop out of the comparison.
    float best = 10000.0f;
    if (IsPartLocked(0, r)) {
        idx = -1;
    } else {
        best = glm::distance(q, SlotPosition(0, r));
    }
    for (int i = 1; i < count; ++i) {
        const float dist = glm::distance(q, SlotPosition(i, r));
        if (!IsPartLocked(i, r) && dist < best) {
            idx = i;
            best = dist;
        }
    }
    if (idx == a || idx < 0 || idx >= count) {
        return;
    }
    if (std::abs(q.x - SlotPosition(idx, r).x) < minDistanceForSuccessSwipe) {
        if (idx < a) {
            MoveXObjects(r, idx, a - 1, +1);
        } else {
            MoveXObjects(r, a + 1, idx, -1);
        }
    }
}

void Level::MoveYObjects(int xIndex, int indexStart, int indexEnd, int direction) {
    MoveLineObjects([xIndex](int k) { return Coordinate(xIndex, k); }, indexStart, indexEnd,
                    direction);
}

void Level::MoveXObjects(int yIndex, int indexStart, int indexEnd, int direction) {
    MoveLineObjects([yIndex](int k) { return Coordinate(k, yIndex); }, indexStart, indexEnd,
                    direction);
}

void Level::MoveLineObjects(const std::function<Coordinate(int)>& slotOf, int indexStart,
                            int indexEnd, int direction) {
    auto partAt = [&](int k) {
        const Coordinate slot = slotOf(k);
        return PartAt(slot.x, slot.y);
    };
    auto putAndTravel = [&](int k, engine::Handle<ObjectPart> part) {
        const Coordinate slot = slotOf(k);
        // The part is stored first, because MoveToNewIndex finds it through its slot.
        SetPartAt(slot.x, slot.y, std::move(part));
        MoveToNewIndex(slot, slot);
    };

    // The dragged part stands just outside the range, on the side it comes from.
    const engine::Handle<ObjectPart> moved =
        direction < 0 ? partAt(indexStart - 1) : partAt(indexEnd + 1);
    // With A B C D, D dragged to slot 1 and the range 1 to 2, B goes to slot 2, C to slot 3 and D
    // to slot 1: A D B C. A locked part keeps its slot and the carried one skips over it: with C
    // locked, the result is A D C B.
    if (direction >= 1) {
        engine::Handle<ObjectPart> carry = partAt(indexStart);
        int k = indexStart;
        while (k <= indexEnd) {
            ++k;
            const engine::Handle<ObjectPart> there = partAt(k);
            if (there->IsLocked()) {
                continue;
            }
            putAndTravel(k, carry);
            carry = there;
        }
        const Coordinate start = slotOf(indexStart);
        // The dragged part is entered without a travel, since it is still held; its release moves
        // it to the slot.
        SetPartAt(start.x, start.y, moved);
    }
    if (direction <= 0) {
        engine::Handle<ObjectPart> carry = partAt(indexEnd);
        int k = indexEnd;
        while (k >= indexStart) {
            --k;
            const engine::Handle<ObjectPart> there = partAt(k);
            if (there->IsLocked()) {
                continue;
            }
            putAndTravel(k, carry);
            carry = there;
        }
        const Coordinate end = slotOf(indexEnd);
        SetPartAt(end.x, end.y, moved);
    }

    if (OnObjectPlaceChanged.HasSubscribers()) {
        OnObjectPlaceChanged.Raise();
    }
    CheckOnComplete();
}

void Level::DiagonalMove(ObjectPart& objectPart, ObjectPart& diagonalObject) {
    const engine::Handle<ObjectPart> dragged(&objectPart);
    const engine::Handle<ObjectPart> other(&diagonalObject);
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    // Both slots are looked up before either is written; after the first write one part would
    // stand in two slots. Just the other part travels, as the dragged one is still held.
    FindIndexOfObjectPart(dragged, currentObjectParts, x1, y1);
    FindIndexOfObjectPart(other, currentObjectParts, x2, y2);
    SetPartAt(x1, y1, other);
    SetPartAt(x2, y2, dragged);
    MoveToNewIndex(Coordinate(x1, y1), Coordinate(x1, y1));
    CheckOnComplete();
}

}  // namespace game
