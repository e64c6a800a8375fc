/*
 * Builds the puzzle board and carries it from the opening show to the win or the removal.
 * Initialize takes the positions of the assembled parts, derives the spread slots from them, puts
 * the parts down in their shuffled order, checks for completion and starts the show, whose end
 * enters Game and so opens the board to drags. Moves change currentObjectParts and then call
 * CheckOnComplete, which compares it with the home arrangement and enters Win on a full match.
 * Show and hide share one tween id, so starting either ends the other.
 */
#include "game/board/Level.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/board/ObjectPart.h"
#include "game/board/TouchManager.h"
#include "game/common/ObjectTweens.h"
#include "game/flow/services/AbTestController.h"

namespace game {

float Level::SlotOffset(int k, int n) {
    const int h = n / 2;
    // Integer halving needs a branch for each parity. With n = 3, h is 1 and the offsets are -1,
    // 0, 1; with n = 4, h is 2 and they are -1.5, -0.5, 0.5, 1.5, so the line stays centred on the
    // assembled object.
    if (n % 2 == 1) {
        return static_cast<float>(k - h);
    }
    if (k < h) {
        return -(static_cast<float>(h - 1 - k) + 0.5f);
    }
    return static_cast<float>(k - h) + 0.5f;
}

// Pairs the editor-set fields with the names they are visited under; a new setting that is not
// added here is not reached through this method.
void Level::Visit(engine::FieldVisitor& v) {
    v.Field("changeObjectsSpeed", changeObjectsSpeed);
    v.Field("changeObjectCurve", changeObjectCurve);
    v.Field("minDistanceForSuccessSwipe", minDistanceForSuccessSwipe);
    v.Field("fixedColor", fixedColor);
    v.Field("showObjectAnimationInfo", showObjectAnimationInfo);
    v.Field("hideObjectAnimationInfo", hideObjectAnimationInfo);
    v.Field("fastRotateAnimationInfo", fastRotateAnimationInfo);
    v.Field("fastRotateSpeed", fastRotateSpeed);
    v.Field("rotateSpeed", rotateSpeed);
    v.Field("winEffectGenerationInfos", winEffectGenerationInfos);
    v.Field("xDistanceBetweenParts", xDistanceBetweenParts);
    v.Field("yDistanceBetweenParts", yDistanceBetweenParts);
    v.Field("endPartAnimationInfo", endPartAnimationInfo);
    v.Field("endUpScale", endUpScale);
    v.Field("upScaleAnimationInfo", upScaleAnimationInfo);
    v.Field("endDownScale", endDownScale);
    v.Field("downScaleAnimationInfo", downScaleAnimationInfo);
}

const PartColumns& Level::ObjectParts() const {
    // Before Initialize there is no home arrangement. Callers then get one shared empty
    // arrangement that outlives the call, so the reference stays valid and their loops do nothing.
    static const PartColumns empty;
    return objectParts ? *objectParts : empty;
}

void Level::Initialize(BaseLevelInfo& baseLevelInfo) {
    BaseLevel::Initialize(baseLevelInfo);

    if (dynamic_cast<LevelInfo*>(&baseLevelInfo) == nullptr) {
        throw engine::MissingObjectError("Level: the level info is not a LevelInfo");
    }
    currentChunk = Chunks().at(0).As<Chunk>();
    if (!currentChunk) {
        throw engine::MissingObjectError("Level: the first chunk is not a puzzle chunk");
    }

    const ChunkInfo& info = currentChunk->GetChunkInfo();
    if (OnBackgroundChanged.HasSubscribers()) {
        OnBackgroundChanged.Raise(info.backgroundSprite, info.backgroundObjects);
    }

    objectPartsStartPositions.clear();
    defaultPartsPositions.clear();
    currentObjectParts.clear();
    objectParts = currentChunk->AllParts();

    engine::Vector2 gap(xDistanceBetweenParts, yDistanceBetweenParts);
    if (info.isOverrideDistanceBetweenParts) {
        gap = info.distanceBetweenParts;
    }

    // Handlers reach the level through a handle: the parts belong to the chunk and may
    // outlive the level.
    const engine::Handle<Level> self(this);
    const int columnCount = static_cast<int>(objectParts->size());
    for (int i = 0; i < columnCount; ++i) {
        const ObjectPartColumn& column = (*objectParts)[static_cast<size_t>(i)];
        auto& starts = objectPartsStartPositions.emplace_back();
        auto& defaults = defaultPartsPositions.emplace_back();
        const int rowCount = column.Count();
        for (int j = 0; j < rowCount; ++j) {
            ObjectPart& part = *column[j];
            // The part must still stand where the assembled object has it: this position becomes
            // both its default and the base of its slot, and the shuffle below moves the parts
            // away.
            const engine::Vector3 p = part.Owner().Position();
            defaults.push_back(p);
            // With three columns and a gap of 0.3 the columns shift by -0.3, 0 and 0.3; with two
            // rows the rows shift by -0.15 and 0.15.
            starts.push_back(p + engine::Vector3(SlotOffset(i, columnCount) * gap.x,
                                                 SlotOffset(j, rowCount) * gap.y, 0.0f));
            part.OnDrag.Add([self](ObjectPart& dragged, engine::Vector2 delta) {
                if (Level* level = self.Get()) {
                    level->ObjectPartOnDrag(dragged, delta);
                }
            });
            part.OnUp.Add([self](ObjectPart& released) {
                if (Level* level = self.Get()) {
                    level->ObjectPartOnUp(released);
                }
            });
            part.OnDown.Add([self](ObjectPart& pressed) {
                if (Level* level = self.Get()) {
                    level->ObjectPartOnDown(pressed);
                }
            });
        }
    }

    // The shuffled arrangement must fit the slots just built, because a column or row beyond them
    // makes at() throw. Parts are set down directly, without a travel.
    const auto randomColumns = currentChunk->RandomPartColumns();
    for (size_t i = 0; i < randomColumns->size(); ++i) {
        ObjectPartColumn& column = currentObjectParts.emplace_back();
        const ObjectPartColumn& source = (*randomColumns)[i];
        for (int j = 0; j < source.Count(); ++j) {
            column.Add(source[j]);
            source[j]->Owner().SetPosition(
                objectPartsStartPositions.at(i).at(static_cast<size_t>(j)));
        }
    }

    // Presses pick a part by its slot's cell, not by its mesh: a thin part is grabbed as
    // easily as any.
    partsScale = currentChunk->ObjectParentTransform()
                     ? currentChunk->ObjectParentTransform()->LossyScale()
                     : engine::Vector3(1.0f);
    // Fitting waits until all slots are known, since a cell is measured from the neighbouring
    // slots, and it uses the full-size scale read before ShowAnimation shrinks the parent.
    for (size_t i = 0; i < currentObjectParts.size(); ++i) {
        for (int j = 0; j < currentObjectParts[i].Count(); ++j) {
            FitPressArea(static_cast<int>(i), j);
        }
    }

    scaleTweenByPart.clear();
    SetCurrentLevelState(LevelState::Show);

    if (AbTestController::IsFixedControl()) {
        for (const ObjectPartColumn& column : currentObjectParts) {
            for (const auto& part : column.parts) {
                part->ResetMaterial(fixedColor);
            }
        }
    }

    // A shuffle that is already solved wins here. The state is still Show, so ObjectPartOnUp
    // returns at once, yet under fixed control the parts dealt onto their home slots are locked.
    CheckOnComplete();
    ShowAnimation();
}

void Level::SetCurrentLevelState(LevelState value) {
    if (value != currentLevelState && !IsLevelEnded()) {
        switch (value) {
            case LevelState::Win:
                StartRoutine(StartFinishAnimation());
                for (EffectGenerateInfo& effect : winEffectGenerationInfos) {
                    effect.CreateAndPlayEffect(std::nullopt);
                }
                EndLevel(true, 0);
                break;
            case LevelState::Show:
                StartLevel();
                break;
            case LevelState::None:
            case LevelState::Game:
                break;
        }
    }
    currentLevelState = value;
}

void Level::CheckOnComplete() {
    bool complete = true;
    const PartColumns& home = ObjectParts();
    // Slots are compared by part identity, not by position, so a part still travelling counts as
    // home. Both arrangements need the same shape.
    for (size_t i = 0; i < home.size(); ++i) {
        const ObjectPartColumn& column = home[i];
        for (int j = 0; j < column.Count(); ++j) {
            const engine::Handle<ObjectPart>& part = column[j];
            if (part == currentObjectParts.at(i)[j]) {
                // Under fixed control a part that reaches home is released first and locked
                // second: ObjectPartOnUp leaves out the settling scale for a locked part, so the
                // other order would leave it at its pressed size.
                if (!part->IsLocked() && AbTestController::IsFixedControl()) {
                    ObjectPartOnUp(*part);
                    part->SetIsLocked(true);
                }
            } else {
                complete = false;
            }
        }
    }
    if (!complete) {
        return;
    }
    // The release sends the parts from wherever a drag or travel left them to their slots. It must
    // come before Win, because ObjectPartOnUp does nothing once the level has ended.
    for (const ObjectPartColumn& column : currentObjectParts) {
        for (const auto& part : column.parts) {
            ObjectPartOnUp(*part);
        }
    }
    SetCurrentLevelState(LevelState::Win);
}

void Level::PreDestroy() {
    BaseLevel::PreDestroy();
    HideAnimation();
}

void Level::ContinueLevel(engine::Handle<BaseChunk> newChunk) {
    BaseLevel::ContinueLevel(std::move(newChunk));
}

void Level::ShowAnimation() {
    engine::Tweens::Kill(showHideObjectId.Id());
    const engine::Handle<engine::SceneObject> parent = currentChunk->ObjectParentTransform();
    // The full scale is the target of the show, so it has to be read before the parent is shrunk.
    const engine::Vector3 scale = parent->LocalScale();
    parent->SetLocalScale(engine::Vector3(0.001f));
    // The hold on input is taken in the name of this level. The show's completion, HideAnimation
    // and OnDestroy give it back under the same key.
    TouchManager::DisableInput(this);

    // Not linked to the parent: a win at once destroys the parts' parent while this still
    // runs, and its completion must still give input back and enter Game.
    const engine::Handle<Level> self(this);
    auto tween = engine::Tweens::To(
                     [parent] { return parent ? parent->LocalScale() : engine::Vector3(0.001f); },
                     [parent](const engine::Vector3& value) {
                         if (parent) {
                             parent->SetLocalScale(value);
                         }
                     },
                     scale, showObjectAnimationInfo.duration)
                     .SetLink(LifeToken())
                     .OnComplete([self] {
                         if (Level* level = self.Get()) {
                             TouchManager::EnableInput(level);
                             level->SetCurrentLevelState(LevelState::Game);
                         }
                     });
    showObjectAnimationInfo.Setup(tween, showHideObjectId.Id());
}

void Level::HideAnimation() {
    engine::Tweens::Kill(showHideObjectId.Id());
    // A show cut short never completes: its hold on input ends here.
    TouchManager::EnableInput(this);
    engine::Handle<engine::SceneObject> target = currentChunk->ObjectParentTransform();
    // The parts' parent may be gone once a win has replaced it; the whole object is then shrunk
    // instead.
    if (!target) {
        target = currentChunk->FullObject();
    }
    auto tween =
        TweenLocalScale(*target, engine::Vector3(0.001f), hideObjectAnimationInfo.duration);
    hideObjectAnimationInfo.Setup(tween, showHideObjectId.Id());
}

void Level::OnDestroy() {
    // Killing the show also drops the completion that would have given input back, so the hold is
    // released here as well.
    engine::Tweens::Kill(endPartAnimationId.Id());
    engine::Tweens::Kill(showHideObjectId.Id());
    TouchManager::EnableInput(this);
}

}  // namespace game
