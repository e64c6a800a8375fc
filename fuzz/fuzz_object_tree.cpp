// Prefab, scene and settings files (JSON object trees of the game's own component types).
#include <cstdint>

#include "FuzzSupport.h"
#include "app/GameSession.h"
#include "engine/assets/PrefabFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/SettingsFile.h"
#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    app::RegisterAllContent();
    engine::Resources::SetRoot(fuzz::Scratch() / "content");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    engine::Engine engine;
    // The first byte picks the kind, so that one corpus feeds all three readers.
    const int kind = size > 0 ? data[0] % 3 : 0;
    const std::uint8_t* body = size > 0 ? data + 1 : data;
    const size_t bodySize = size > 0 ? size - 1 : 0;
    if (kind == 0) {
        engine::LoadPrefabFile(fuzz::WriteInput("Fuzz", ".prefab.json", body, bodySize),
                               engine::ComponentRegistry::Default());
    } else if (kind == 1) {
        engine::ReadSceneFile(fuzz::WriteInput("Fuzz", ".scene.json", body, bodySize),
                              engine::ComponentRegistry::Default());
    } else {
        engine::LoadSettingsFile(fuzz::WriteInput("Fuzz", ".asset.json", body, bodySize));
    }
    engine::Resources::ClearCache();
    return 0;
}
