/*
 * Makes the flow's component types known to the given registry, then publishes static events and
 * component operations under string names in the default event bindings. Content reaches the code
 * through those names, and each operation is a small adapter that turns one int argument into a
 * typed call on the component.
 */
#include "game/flow/FlowComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/EventBindings.h"
#include "game/board/DragController.h"
#include "game/board/Level.h"
#include "game/board/ObjectPart.h"
#include "game/flow/DesktopControls.h"
#include "game/flow/GameManager.h"
#include "game/flow/haptics/HapticController.h"
#include "game/flow/haptics/HapticsManager.h"
#include "game/flow/sound/SoundManger.h"
#include "game/flow/sound/SoundSettingsButton.h"
#include "game/flow/splash/SplashScreen.h"
#include "game/flow/splash/SplashScreenController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ProgressManager.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraScaler.h"
#include "game/presentation/camera/UpdateAngleByPosition.h"
#include "game/presentation/camera/UpdateAnimatorSpeedByPosition.h"

namespace game {

namespace {

void RegisterBindings(engine::EventBindings& bindings) {
    // The string is the key that content uses, separate from the C++ name: renaming the member is
    // harmless, while changing the string breaks the bindings that use it.
    bindings.RegisterStaticEvent("Level.OnObjectPlaceChanged", Level::OnObjectPlaceChanged);
    bindings.RegisterStaticEvent("Level.OnFinishAnimation", Level::OnFinishAnimation);
    bindings.RegisterStaticEvent("ObjectPart.OnPartLocked", ObjectPart::OnPartLocked);
    bindings.RegisterStaticEvent("LevelManager.OnLevelCreated", LevelManager::OnLevelCreated);
    bindings.RegisterStaticEvent("LevelManager.OnLevelStarted", LevelManager::OnLevelStarted);
    bindings.RegisterStaticEvent("LevelManager.OnLevelEnded", LevelManager::OnLevelEnded);
    bindings.RegisterStaticEvent("ProgressManager.OnCoinsCountChanged",
                                 ProgressManager::OnCoinsCountChanged);
    // The int is the numeric value of a GameSoundType, so reordering that enum changes which sound
    // existing content plays.
    bindings.RegisterOperation<SoundManger>(
        "Play", [](SoundManger& sound, int type) { sound.Play(static_cast<GameSoundType>(type)); });
    // Operations here share one shape, component and int; those that need no argument ignore it.
    bindings.RegisterOperation<SoundManger>("PlayButton",
                                            [](SoundManger& sound, int) { sound.PlayButton(); });
    // Zero passes false and any other number true.
    bindings.RegisterOperation<SoundManger>(
        "Stop", [](SoundManger& sound, int second) { sound.Stop(second != 0); });
    bindings.RegisterOperation<UpdateAngleByPosition>(
        "StartUpdateAngle", [](UpdateAngleByPosition& c, int) { c.StartUpdateAngle(); });
    bindings.RegisterOperation<UpdateAngleByPosition>(
        "StopUpdateAngle", [](UpdateAngleByPosition& c, int) { c.StopUpdateAngle(); });
    bindings.RegisterOperation<UpdateAnimatorSpeedByPosition>(
        "StartUpdateSpeed", [](UpdateAnimatorSpeedByPosition& c, int) { c.StartUpdateSpeed(); });
    bindings.RegisterOperation<UpdateAnimatorSpeedByPosition>(
        "StopUpdateSpeed", [](UpdateAnimatorSpeedByPosition& c, int) { c.StopUpdateSpeed(); });
}

}  // namespace

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>();
    registry.Register<DesktopControls>();
    registry.Register<SoundManger>();
    registry.Register<SoundSettingsButton>();
    registry.Register<HapticsManager>();
    registry.Register<HapticController>();
    registry.Register<CameraScaler>();
    registry.Register<CameraController>();
    registry.Register<UpdateAngleByPosition>();
    registry.Register<UpdateAnimatorSpeedByPosition>();
    registry.Register<DragController>();
    registry.Register<SplashScreenController>();
    registry.Register<SplashScreen>();
    // These go into the shared default table whichever registry was passed in, so a call for a
    // second registry registers the same names there again.
    RegisterBindings(engine::EventBindings::Default());
}

}  // namespace game
