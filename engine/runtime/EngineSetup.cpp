/*
 * Wires the engine's parts together at startup. Content registration fills the loader table and
 * the default component registry, which lets assets and their components be created by the content
 * system. System setup is separate and works on one Engine, adding systems in the order the frame
 * loop needs. Neither half calls the other, so a program that needs both must call both.
 */
#include "engine/runtime/EngineSetup.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineAssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventBinding.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PointerCallbackSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene_render/SceneRenderComponents.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiComponents.h"

namespace engine {

// Takes the registry as a parameter so that one other than the default can be filled with the same
// set. UI and scene-render types are added by their own modules' functions.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<MeshCollider>();
    registry.Register<Rigidbody>();
    registry.Register<ParticleSystem>();
    registry.Register<TrailRenderer>();
    registry.Register<AudioSource>();
    registry.Register<EventBinding>();
    registry.Register<Animator>();
    RegisterUiComponents(registry);
    RegisterSceneRenderComponents(registry);
}

void RegisterEngineContent() {
    RegisterEngineAssetLoaders();
    // A sound that fails to load is reported against its file, and the null clip is returned as
    // the result.
    Resources::RegisterLoader(".wav", [](const AssetFile& file) -> std::shared_ptr<Asset> {
        std::string error;
        auto clip = AudioClip::LoadWav(file.path, &error);
        if (!clip) {
            file.Error("", error);
        }
        return clip;
    });
    RegisterEngineComponents(ComponentRegistry::Default());
}

void AddStandardSystems(Engine& engine, std::unique_ptr<AudioDevice> audio) {
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<PointerCallbackSystem>());
    // The scene manager installs itself, so this call must keep its place between the pointer
    // callbacks and the tweens.
    SceneManager::Install(engine);
    engine.AddSystem(std::make_unique<TweenSystem>());
    // The audio system takes ownership of the device. A null device is replaced here, so the
    // system is built with the silent one instead of a null pointer.
    engine.AddSystem(
        std::make_unique<AudioSystem>(audio ? std::move(audio) : AudioDevice::OpenSilent()));
}

}  // namespace engine
