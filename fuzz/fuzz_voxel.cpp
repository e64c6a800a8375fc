// Hand-edited voxel sources of the content pipeline.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/content/ContentError.h"
#include "tools/content/VoxelSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        content::ParseVoxelSource(std::string_view(reinterpret_cast<const char*>(data), size),
                                  "fuzz.vox.txt");
    } catch (const content::ContentError&) {
        // The reader's way of saying no.
    }
    return 0;
}
