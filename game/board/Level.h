#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Identity.h"
#include "engine/tween/Tween.h"
#include "game/board/BaseLevel.h"
#include "game/board/Chunk.h"
#include "game/board/Coordinate.h"
#include "game/board/ObjectPartColumn.h"
#include "game/common/AnimationInfo.h"
#include "game/common/EffectGenerateInfo.h"

namespace game {

class ObjectPart;

// The puzzle level. It builds the board from the first chunk of its level info: where each
// part belongs (objectParts), where each part stands now (currentObjectParts) and the board
// position of every slot, the assembled object spread apart by fixed gaps. Slots are
// addressed [column][row], column 0 leftmost, row 0 at the bottom. It plays the parts' moves,
// checks after every move whether every part is home and then plays the finish.
class Level : public BaseLevel {
    PW_COMPONENT(Level)
  public:
    enum class LevelState : std::int32_t { None = 0, Show = 1, Game = 2, Win = 3 };

    static constexpr float SMALL_DELAY_BEFORE_ROTATION_ANIMATION = 0.1f;

    // The parts have assembled and the whole object replaces them.
    static inline engine::Event<> OnFinishAnimation;
    // The first chunk's background picture and decorations, during Initialize.
    static inline engine::Event<const BackgroundSprite&, const BackgroundObjectList&>
        OnBackgroundChanged;
    // After every row or column move (not after a diagonal swap).
    static inline engine::Event<> OnObjectPlaceChanged;
    // A part of a level was pressed (by the pointer, a key or a pad): the player has touched
    // the board.
    static inline engine::Event<> OnPartPressed;

    // Offset of index k in a line of n slots, in gaps: k - (n - 1) / 2.
    static float SlotOffset(int k, int n);

    void Initialize(BaseLevelInfo& baseLevelInfo) override;
    bool IsLevelEnded() const override { return currentLevelState == LevelState::Win; }
    void PreDestroy() override;
    void ContinueLevel(engine::Handle<BaseChunk> newChunk) override;

    LevelState CurrentLevelState() const { return currentLevelState; }
    // Entering Win starts the finish, plays the win effects and ends the level; entering Show
    // starts the level. Side effects run only on a change and before the level has ended,
    // and they run while the old state still holds. The value is stored in every case.
    void SetCurrentLevelState(LevelState value);

    void CheckOnComplete();
    void ShowAnimation();
    void HideAnimation();

    // Settling: the slot of a part in an arrangement ((-1, -1) when absent), the travel of the
    // part in one slot to the board position of another, the end of a travel, and the press
    // and release scale feedback.
    static void FindIndexOfObjectPart(const engine::Handle<ObjectPart>& objectPart,
                                      const PartColumns& parts, int& x, int& y);
    void MoveToNewIndex(const Coordinate& objectCoordinates, const Coordinate& positionCoordinate);
    void StopMoving(const engine::Handle<ObjectPart>& objectPart);
    void ChangeObjectScale(const engine::Handle<ObjectPart>& objectPart,
                           const AnimationInfo& animationInfo, float endScale);

    // Pointer events of the parts.
    void ObjectPartOnDown(ObjectPart& objectPart);
    void ObjectPartOnDrag(ObjectPart& objectPart, engine::Vector2 deltaPosition);
    void ObjectPartOnUp(ObjectPart& objectPart);

    engine::Routine StartFinishAnimation();
    engine::Routine RotateAnimation();

    // The world rectangle a press picks the part in slot (column, row) by: the slot's cell,
    // reaching halfway to the neighbouring slots (as far again outwards at the board's
    // edges), so that the cells tile the board and a thin or small part is as easy to grab
    // as any. Centre and size on the board plane.
    void SlotCell(int column, int row, engine::Vector2& center, engine::Vector2& size) const;

    // Key and pad play: the part in slot (column, row) is pressed, dragged to the next slot
    // along its row (columnStep -1 or +1) or its column (rowStep), past locked parts, and let
    // go, as a pointer would do it. False when it cannot move that way.
    bool ShiftPart(int column, int row, int columnStep, int rowStep);
    // The press feedback alone (a key's focus): up raises the part, down settles it.
    void ShowFocus(int column, int row, bool up);

    // Read access to the board.
    engine::Handle<Chunk> CurrentChunk() const { return currentChunk; }
    const PartColumns& ObjectParts() const;
    const PartColumns& CurrentObjectParts() const { return currentObjectParts; }
    const std::vector<std::vector<engine::Vector3>>& ObjectPartsStartPositions() const {
        return objectPartsStartPositions;
    }
    const std::vector<std::vector<engine::Vector3>>& DefaultPartsPositions() const {
        return defaultPartsPositions;
    }
    const std::vector<engine::Handle<ObjectPart>>& MovedObjectParts() const {
        return movedObjectParts;
    }
    engine::TweenId EndPartAnimationId() const { return endPartAnimationId.Id(); }
    engine::TweenId ShowHideObjectId() const { return showHideObjectId.Id(); }
    engine::TweenId WinTransformObjectId() const { return winTransformObjectId.Id(); }

    void Visit(engine::FieldVisitor& v) override;

    // Editor-set, from the level asset.
    float changeObjectsSpeed = 0.0f;  // world units per second; must be positive
    engine::AnimationCurve changeObjectCurve;
    float minDistanceForSuccessSwipe = 0.3f;
    engine::Color fixedColor;
    AnimationInfo showObjectAnimationInfo;
    AnimationInfo hideObjectAnimationInfo;
    AnimationInfo fastRotateAnimationInfo;
    float fastRotateSpeed = 0.0f;  // degrees per second, times the fast-spin curve
    float rotateSpeed = 0.0f;      // degrees per second
    std::vector<EffectGenerateInfo> winEffectGenerationInfos;
    float xDistanceBetweenParts = 0.3f;
    float yDistanceBetweenParts = 0.3f;
    AnimationInfo endPartAnimationInfo;
    float endUpScale = 0.0f;
    AnimationInfo upScaleAnimationInfo;
    float endDownScale = 0.0f;
    AnimationInfo downScaleAnimationInfo;

  protected:
    void OnDestroy() override;

  private:
    engine::Handle<ObjectPart> PartAt(int column, int row) const;
    void SetPartAt(int column, int row, engine::Handle<ObjectPart> part);
    const engine::Vector3& SlotPosition(int column, int row) const;
    bool IsPartLocked(int column, int row) const;
    // Fits the box collider of the part in the slot to the slot's cell.
    void FitPressArea(int column, int row);

    void TryYMove(ObjectPart& objectPart);
    void TryXMove(ObjectPart& objectPart);
    void MoveYObjects(int xIndex, int indexStart, int indexEnd, int direction);
    void MoveXObjects(int yIndex, int indexStart, int indexEnd, int direction);
    // Shifts along one line; slotOf(k) names the k-th slot of the line.
    void MoveLineObjects(const std::function<Coordinate(int)>& slotOf, int indexStart, int indexEnd,
                         int direction);
    void DiagonalMove(ObjectPart& objectPart, ObjectPart& diagonalObject);
    void AssembledSwap();

    engine::Handle<Chunk> currentChunk;
    std::shared_ptr<const PartColumns> objectParts;
    PartColumns currentObjectParts;
    std::vector<std::vector<engine::Vector3>> objectPartsStartPositions;
    std::vector<std::vector<engine::Vector3>> defaultPartsPositions;
    LevelState currentLevelState = LevelState::None;
    std::unordered_map<engine::Handle<ObjectPart>, engine::Tween> scaleTweenByPart;
    engine::Identity endPartAnimationId;
    engine::Identity showHideObjectId;
    engine::Identity winTransformObjectId;
    std::vector<engine::Handle<ObjectPart>> movedObjectParts;
    // World scale of the parts at their full size, taken before the show shrinks them.
    engine::Vector3 partsScale{1.0f};
};

}  // namespace game
