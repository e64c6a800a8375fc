// Meshes: the binary files the content tool writes and the readable JSON form.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/assets/BinaryMeshFile.h"
#include "engine/assets/MeshFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    engine::LoadBinaryMeshFile(fuzz::WriteInput("Fuzz", ".mesh", data, size));
    engine::LoadMeshFile(fuzz::WriteInput("Fuzz", ".mesh.json", data, size));
    return 0;
}
