/*
 * Adds the concrete animation components to the registry that the caller passes in. BaseAnimation
 * is left out because its constructor is protected: it exists only as a part of its subclasses and
 * cannot be created by itself.
 */
#include "game/presentation/animation/AnimationComponents.h"

#include "game/presentation/animation/ColorAnimation.h"
#include "game/presentation/animation/DropDownAnimation.h"
#include "game/presentation/animation/FadeAnimation.h"
#include "game/presentation/animation/LocalMoveAnimation.h"
#include "game/presentation/animation/LoopScaleButtonAnimation.h"
#include "game/presentation/animation/ScaleAnimation.h"

namespace game {

void RegisterAnimationComponents(engine::ComponentRegistry& registry) {
    registry.Register<ColorAnimation>();
    registry.Register<FadeAnimation>();
    registry.Register<LocalMoveAnimation>();
    registry.Register<ScaleAnimation>();
    registry.Register<LoopScaleButtonAnimation>();
    registry.Register<DropDownAnimation>();
}

}  // namespace game
