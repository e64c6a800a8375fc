#include "game/board/TouchManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace game {

void TouchManager::Visit(engine::FieldVisitor& v) {
    v.Field("mainEventSystem", mainEventSystem);
}

void TouchManager::Awake() {
    disableObjects.clear();
    if (!mainEventSystem) {
        mainEventSystem = engine::Engine::Current().FindObjectOfType<engine::EventSystem>();
    }
}

void TouchManager::SetEventSystemEnabled(bool enabled) {
    if (mainEventSystem) {
        mainEventSystem->SetEnabled(enabled);
    }
}

void TouchManager::DisableInput(const void* who) {
    TouchManager& manager = Instance();
    if (std::find(disableObjects.begin(), disableObjects.end(), who) == disableObjects.end()) {
        disableObjects.push_back(who);
    }
    manager.SetEventSystemEnabled(false);
}

void TouchManager::EnableInput(const void* who) {
    TouchManager& manager = Instance();
    auto it = std::find(disableObjects.begin(), disableObjects.end(), who);
    if (it == disableObjects.end()) {
        return;
    }
    disableObjects.erase(it);
    if (disableObjects.empty()) {
        manager.SetEventSystemEnabled(true);
    }
}

}  // namespace game
