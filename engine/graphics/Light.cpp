/*
 * Finds the scene's light by a fresh search on each call: the first active, enabled light found
 * wins, so with several the engine's search order decides.
 */
#include "engine/graphics/Light.h"

#include "engine/core/Engine.h"

namespace engine {

void Light::Visit(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("ambientColor", ambientColor);
}

Vector3 Light::Direction() const {
    return Owner().Forward();
}

Handle<Light> Light::Main() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    for (auto& light : Engine::Current().FindObjectsOfType<Light>()) {
        if (light->IsActiveAndEnabled()) {
            return light;
        }
    }
    return nullptr;
}

}  // namespace engine
