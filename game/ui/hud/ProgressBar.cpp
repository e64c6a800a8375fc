/*
 * Builds a row of level markers once, in Awake, and then recolours it as levels start and end.
 * Three subscriptions drive it: a new level, a finished level and a level set from the debug
 * window; these lead to SetRounds, which works out the current marker from the stored progress.
 * Bonus levels swap the row for a caption. Show and Hide slide the whole bar separately, between
 * its captured resting height and that height plus yOffset.
 */
#include "game/ui/hud/ProgressBar.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/ui/debug/BaseDebugWindow.h"

namespace game {

void ProgressBar::Visit(engine::FieldVisitor& v) {
    v.Field("frontProgressImage", frontProgressImage);
    v.Field("round", round);
    v.Field("colorMaterial", colorMaterial);
    v.Field("emptyMaterial", emptyMaterial);
    v.Field("showAnimationInfo", showAnimationInfo);
    v.Field("yOffset", yOffset);
    v.Field("rectTransform", rectTransform);
    v.Field("barTransform", barTransform);
    v.Field("bonusText", bonusText);
    v.Field("offset", offset);
    v.Field("currentPos", currentPos);
}

void ProgressBar::Awake() {
    levelEnded = engine::Subscription<bool, ChunkType, int, bool, float>(
        LevelManager::OnLevelEnded,
        [this](bool isGood, ChunkType type, int coins, bool canRevive, float percent) {
            LevelManagerOnLevelEnded(isGood, type, coins, canRevive, percent);
        });
    levelInitialized = engine::Subscription<ChunkType>(
        LevelManager::OnLevelInitialized,
        [this](ChunkType type) { LevelManagerOnLevelInitialized(type); });
    debugSetLevel =
        engine::Subscription<>(BaseDebugWindow::OnSetLevel, [this] { DebugWindowOnSetLevel(); });

    CaptureBeginY();
    const auto& generator = LevelManager::Instance().GetGenerator();
    // A run needs at least one normal level; a remote value below that counts as one.
    levelsBetweenBonus = std::max(1, generator ? generator->LevelsCountForBonus() : 1);
    rounds.clear();
    const float width =
        frontProgressImage ? frontProgressImage->GetRectTransform()->Size().x : 0.0f;
    // The distance between neighbouring markers, with offset left free at both ends. A width of
    // 600, an offset of 50 and 5 levels give (600 - 100) / 5 = 100. Generate and SetRounds both
    // rely on it.
    shag = (width - 2.0f * offset) / static_cast<float>(levelsBetweenBonus);
    Generate();
    SetRounds();
}

void ProgressBar::OnDestroy() {
    // The slide and the delayed marker update run under separate ids, so both must be killed; the
    // update's callback holds this object.
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(roundsUpdateId.Id());
    levelEnded.Reset();
    levelInitialized.Reset();
    debugSetLevel.Reset();
}

void ProgressBar::Generate() {
    if (barTransform) {
        barTransform->SetActive(true);
    }
    if (!round || !barTransform) {
        return;
    }
    const float width = frontProgressImage->GetRectTransform()->Size().x;
    float x = offset - width / 2.0f;
    // One marker more than there are normal levels, the extra being the bonus. With the numbers
    // above, x runs from -250 to 250 in six steps, measured from the middle of the bar.
    for (int i = 0; i <= levelsBetweenBonus; ++i) {
        auto object = engine::Instantiate(round->Root(), barTransform);
        auto marker = object->GetComponent<ProgressBarRound>();
        rounds.push_back(marker);
        if (auto rect = object->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({x, currentPos.y});
        }
        object->SetLocalScale(engine::Vector3(1.0f));
        currentPos.x = x;
        x += shag;
    }
    if (rounds.back()) {
        rounds.back()->SetBonus(emptyMaterial);
    }
}

void ProgressBar::CheckLevelNumber() {
    const int last = ProgressManager::Instance().LastCompletedLevel();
    // Position within the run, from 1 to levelsBetweenBonus. With 5 levels, 7 completed gives 8 %
    // 5 = 3; 4 completed gives 0, which stands for the fifth level, not for a level before the
    // first.
    const int r = (last + 1) % levelsBetweenBonus;
    levelNumber = r == 0 ? levelsBetweenBonus : r;
}

void ProgressBar::SetRounds() {
    CheckLevelNumber();
    // Stops before the bonus marker, which keeps the look Generate gave it.
    for (int i = 0; i < levelsBetweenBonus && i < static_cast<int>(rounds.size()); ++i) {
        const auto& marker = rounds[static_cast<size_t>(i)];
        if (!marker) {
            continue;
        }
        if (i < levelNumber - 1) {
            marker->SetCompleted(colorMaterial);
        } else if (i == levelNumber - 1) {
            marker->SetCurrent(colorMaterial);
        } else {
            marker->SetFuture(emptyMaterial);
        }
    }
    if (frontProgressImage) {
        const float width = frontProgressImage->GetRectTransform()->Size().x;
        if (width > 0.0f) {
            // The fill ends at the current marker: for level 3 in the example, (50 + 100 * 2) /
            // 600 is about 0.42.
            frontProgressImage->fillAmount =
                (offset + shag * static_cast<float>(levelNumber - 1)) / width;
        }
    }
}

void ProgressBar::ShowBonusText() {
    if (barTransform) {
        barTransform->SetActive(false);
    }
    if (bonusText) {
        bonusText->SetActive(true);
    }
}

void ProgressBar::HideBonusText() {
    if (barTransform) {
        barTransform->SetActive(true);
    }
    if (bonusText) {
        bonusText->SetActive(false);
    }
}

void ProgressBar::LevelManagerOnLevelInitialized(ChunkType chunkType) {
    // Every new level sets the bar afresh: a level replaced before its end was announced
    // (a restart, the debug window) left the markers and the caption of the one before.
    if (chunkType == ChunkType::Bonus) {
        ShowBonusText();
    } else {
        HideBonusText();
        SetRounds();
    }
}

void ProgressBar::LevelManagerOnLevelEnded(bool isGood, ChunkType chunkType, int, bool, float) {
    if (!isGood) {
        return;
    }
    if (chunkType == ChunkType::Bonus) {
        HideBonusText();
    }
    // The markers move on only after one slide duration, while the row itself is back at once
    // after a bonus level. A lost level returned above, so its markers stay as they are.
    engine::Tweens::NewSequence()
        .AppendInterval(showAnimationInfo.duration)
        .AppendCallback([this] { SetRounds(); })
        .SetId(roundsUpdateId.Id());
}

void ProgressBar::DebugWindowOnSetLevel() {
    SetRounds();
}

void ProgressBar::CaptureBeginY() {
    // Captured only once: a later call may come while the bar is hidden or halfway through a
    // slide, and taking that height would shift every slide after it.
    if (!beginYPosition && rectTransform) {
        beginYPosition = rectTransform->AnchoredPosition().y;
    }
}

void ProgressBar::SlideTo(float y, bool isImmediately) {
    // Ends a slide still running, so that two tweens do not pull the bar to different heights. The
    // new one starts from wherever the bar is now.
    engine::Tweens::Kill(this);
    CaptureBeginY();
    if (!rectTransform) {
        return;
    }
    engine::Handle<engine::RectTransform> rect = rectTransform;
    engine::Tweens::To([rect] { return rect ? rect->AnchoredPosition().y : 0.0f; },
                       [rect](float value) {
                           if (rect) {
                               rect->SetAnchoredPosition({rect->AnchoredPosition().x, value});
                           }
                       },
                       y, showAnimationInfo.duration)
        .SetEase(showAnimationInfo.curve)
        .SetId(this);
    if (isImmediately) {
        // Jumps the tween just made to its end, so an immediate hide lands on the same height as a
        // slow one.
        engine::Tweens::Complete(this);
    }
}

void ProgressBar::Show() {
    Owner().SetActive(true);
    isHided = false;
    CaptureBeginY();
    SlideTo(beginYPosition.value_or(0.0f), false);
}

void ProgressBar::Hide(bool isImmediately) {
    isHided = true;
    CaptureBeginY();
    SlideTo(beginYPosition.value_or(0.0f) + yOffset, isImmediately);
}

}  // namespace game
