/*
 * Paints one marker as completed, current, future or bonus, with sprite, size and tint all going
 * through SetRound. A marker can be repainted as the run advances, so the three ordinary states
 * each set the number's visibility anew. Nothing here turns the crown off again, so a marker
 * painted as bonus keeps it.
 */
#include "game/ui/hud/ProgressBarRound.h"

#include <string>

#include "game/levels/ProgressManager.h"

namespace game {

void ProgressBarRound::Visit(engine::FieldVisitor& v) {
    v.Field("bigRoundSprite", bigRoundSprite);
    v.Field("smallRoundSprite", smallRoundSprite);
    v.Field("levelNumber", levelNumber);
    v.Field("crownImage", crownImage);
    v.Field("roundImage", roundImage);
}

void ProgressBarRound::SetRound(const std::shared_ptr<engine::Sprite>& sprite,
                                const std::shared_ptr<engine::Material>& material) {
    if (!roundImage) {
        return;
    }
    roundImage->sprite = sprite;
    // The size comes from the sprite, so this has to follow the assignment; otherwise the marker
    // would keep the previous sprite's size.
    roundImage->SetNativeSize();
    roundImage->material = material;
    // UI images draw without their material, so its colour is what tints the marker.
    if (material && material->HasProperty("_Color")) {
        roundImage->color = material->GetColor("_Color");
    }
}

void ProgressBarRound::SetCompleted(const std::shared_ptr<engine::Material>& material) {
    SetRound(smallRoundSprite, material);
    if (levelNumber) {
        levelNumber->SetEnabled(false);
    }
}

void ProgressBarRound::SetCurrent(const std::shared_ptr<engine::Material>& material) {
    SetRound(bigRoundSprite, material);
    if (levelNumber) {
        levelNumber->SetEnabled(true);
        // The label shows the overall level and not the place in the row: with 7 completed it
        // reads 8.
        levelNumber->text = std::to_string(ProgressManager::Instance().LastCompletedLevel() + 1);
    }
}

void ProgressBarRound::SetFuture(const std::shared_ptr<engine::Material>& material) {
    SetRound(smallRoundSprite, material);
    if (levelNumber) {
        levelNumber->SetEnabled(false);
    }
}

void ProgressBarRound::SetBonus(const std::shared_ptr<engine::Material>& material) {
    // The number label is left as it was authored.
    SetRound(bigRoundSprite, material);
    if (crownImage) {
        crownImage->SetEnabled(true);
    }
}

}  // namespace game
