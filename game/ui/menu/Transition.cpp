/*
 * Starts the listed animations in list order within a single call, passing over handles that are
 * not set.
 */
#include "game/ui/menu/Transition.h"

#include "game/common/BaseAnimation.h"

namespace game {

void Transition::Visit(engine::FieldVisitor& v) {
    v.Field("animations", animations);
}

void Transition::Play() {
    for (const auto& animation : animations) {
        if (animation) {
            animation->Play();
        }
    }
}

}  // namespace game
