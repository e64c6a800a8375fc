#pragma once

// Internal to engine/render: linked GLSL programs kept on disk between starts, so that a
// start skips the shader compiler (on Mesa's software driver most of the renderer's set-up
// time, and megabytes of the compiler's library). A file holds one program for one driver
// and one pair of sources; anything else found there (another driver, other sources, a
// damaged file, a binary the driver refuses) is ignored and the program is compiled again.
// Nothing is kept in the browser, where WebGL has no program binaries.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

class ProgramBinaryCache {
  public:
    // Files go into folder (made when the first is written). The context must be current.
    explicit ProgramBinaryCache(std::filesystem::path folder);

    bool Usable() const { return usable; }
    // What a program's file must match: this driver and these sources.
    std::uint64_t Key(std::string_view vertexSource, std::string_view fragmentSource) const;

    // A linked program restored from name's file, or 0.
    std::uint32_t Load(std::string_view name, std::uint64_t key) const;
    // Keeps a program linked with GL_PROGRAM_BINARY_RETRIEVABLE_HINT; false (and nothing
    // kept) when the driver or the disk cannot.
    bool Store(std::string_view name, std::uint64_t key, std::uint32_t program) const;

    std::filesystem::path FileFor(std::string_view name) const;

  private:
    std::filesystem::path folder;
    std::uint64_t driver = 0;
    bool usable = false;
};

}  // namespace engine
