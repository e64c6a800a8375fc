/*
 * Polls the key every frame and raises the debug event on the frame it goes down.
 */
#include "game/ui/debug/DebugKey.h"

#include "engine/input/Input.h"
#include "game/board/TouchManager.h"

namespace game {

void DebugKey::Visit(engine::FieldVisitor& v) {
    v.Field("key", key);
}

void DebugKey::Update() {
    if (isActiveInThisBuild && engine::Input::GetKeyDown(key)) {
        TouchManager::OnDebug.Raise();
    }
}

}  // namespace game
