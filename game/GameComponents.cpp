/*
 * Fills one registry with the game's types, partly by direct calls and partly through group
 * functions that receive the same registry reference. Components go in through Register and
 * settings types through RegisterSettings. No state is kept here, so each registry that is to know
 * these types needs its own call.
 */
#include "game/GameComponents.h"

#include "game/board/BaseChunk.h"
#include "game/board/Chunk.h"
#include "game/board/Level.h"
#include "game/board/LevelInfoByType.h"
#include "game/board/ObjectPart.h"
#include "game/board/ObjectPartSettings.h"
#include "game/board/TouchManager.h"
#include "game/common/EffectHandler.h"
#include "game/flow/FlowComponents.h"
#include "game/kit/TavKitSettings.h"
#include "game/levels/LevelComponents.h"
#include "game/levels/ProgressManager.h"
#include "game/presentation/animation/AnimationComponents.h"
#include "game/presentation/background/BackgroundController.h"
#include "game/presentation/background/BackgroundObject.h"
#include "game/presentation/tools/PresentationComponents.h"
#include "game/ui/HudComponents.h"
#include "game/ui/windows/WindowComponents.h"

namespace game {

// A new type has to be added here or in one of the group functions called below; otherwise this
// call leaves it out of the registry.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // Puzzle board.
    registry.Register<BaseChunk>();
    // Registered in its own right although it derives from BaseChunk, which has its own entry
    // above.
    registry.Register<Chunk>();
    registry.Register<ObjectPart>();
    registry.Register<Level>();
    registry.Register<TouchManager>();
    registry.RegisterSettings<ObjectPartSettings>();
    registry.RegisterSettings<LevelInfoByTypeIntegration>();
    // Level catalogue and progression.
    RegisterLevelComponents(registry);
    registry.Register<ProgressManager>();
    // Presentation.
    registry.Register<EffectHandler>();
    registry.Register<BackgroundController>();
    registry.Register<BackgroundObject>();
    RegisterPresentationToolComponents(registry);
    // Publisher services.
    registry.RegisterSettings<TavKitSettings>();
    RegisterAnimationComponents(registry);
    // Windows and heads-up display.
    RegisterWindowComponents(registry);
    RegisterHudComponents(registry);
    // Game flow: sound, haptics, start-up, and what content may bind.
    RegisterFlowComponents(registry);
}

}  // namespace game
