#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

class ComponentRegistry;

// Registers the engine's component types and asset loaders with the content system
// (meshes, materials, textures, prefabs, scenes, sounds...). Safe to call more than once.
void RegisterEngineContent();
void RegisterEngineComponents(ComponentRegistry& registry);

// Adds the systems every running game needs, in frame-loop order: input and pointer
// callbacks, scene loading, tweens and audio. Without a device the audio is silent.
void AddStandardSystems(Engine& engine, std::unique_ptr<AudioDevice> audio = nullptr);

}  // namespace engine
