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

void TouchManager::DisableInput(const engine::Object* who) {
    TouchManager& manager = Instance();
    const engine::Handle<const engine::Object> holder(who);
    if (std::find(disableObjects.begin(), disableObjects.end(), holder) == disableObjects.end()) {
        disableObjects.push_back(holder);
    }
    manager.SetEventSystemEnabled(false);
}

void TouchManager::EnableInput(const engine::Object* who) {
    // An enable makes no manager: it may come from an OnDestroy while the scenes are torn
    // down, and a manager made now would forget the holders anyway.
    const engine::Handle<const engine::Object> holder(who);
    auto it = std::find(disableObjects.begin(), disableObjects.end(), holder);
    if (who == nullptr || it == disableObjects.end()) {
        return;
    }
    disableObjects.erase(it);
    if (disableObjects.empty() && HasInstance()) {
        Instance().SetEventSystemEnabled(true);
    }
}

}  // namespace game
