// The publisher kit's outside data: the remote configuration text and the stored record.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/net/DataFiles.h"
#include "game/kit/RemoteConfig.h"
#include "game/kit/Storage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    // Set before any input runs, so that persistent data lands in the scratch folder, which is
    // removed at exit.
    engine::SetPersistentDataPath(fuzz::Scratch() / "data");
    std::filesystem::create_directories(fuzz::Scratch() / "data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // The view carries its own length, as the input may contain zero bytes and has no terminator.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    game::RemoteConfig::Parse(text, error);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the storage calls below.
    std::ofstream(game::Storage::File(), std::ios::binary | std::ios::trunc) << text;
    game::Storage::Reset();
    game::Storage::Data();
    return 0;
}
