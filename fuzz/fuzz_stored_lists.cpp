// The level lists kept as text: pregenerated levels (remote value) and, from the player's
// store, the excluded paths and the saved chunk choice.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/settings/StoredSettings.h"
#include "game/levels/Generator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto store = engine::StoredSettings::OpenInMemory();
    engine::StoredSettings::SetCurrent(store.get());
    game::Generator generator;
    generator.allChunks = {"Chunks/a/apple", "Chunks/a/heart", "Chunks/b/car"};
    generator.GetPregeneratedChunkPaths(text);
    store->SetString(game::Generator::EXCLUDED_LEVEL_PATHS, text);
    generator.GetExcludedPaths();
    store->SetString("chunk_key_0", text);
    store->SetInt("last_saved_level", 3);
    generator.GetSavedChunks(3);
    engine::StoredSettings::SetCurrent(nullptr);
    return 0;
}
