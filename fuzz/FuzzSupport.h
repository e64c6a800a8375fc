#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

namespace fuzz {

// Readers of outside data log what they reject; the fuzzer only cares that they return.
inline void Silence() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

// A scratch folder for this fuzzing process (readers take files, not bytes).
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("pw-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    // Registered once the folder's name exists, so that it runs before the name is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          std::filesystem::remove_all(Scratch(), ec);
                                      }) == 0;
    (void)removedAtExit;
    return dir;
}

// The input written as content/<name> of the scratch folder; the file to hand to a reader.
inline engine::AssetFile WriteInput(const std::string& resourcePath, const std::string& extension,
                                    const std::uint8_t* data, size_t size) {
    const std::filesystem::path file = Scratch() / "content" / (resourcePath + extension);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return engine::AssetFile{resourcePath, file};
}

}  // namespace fuzz
