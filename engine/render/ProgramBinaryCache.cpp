/*
 * Keeps linked GL programs on disk so that a later start can skip compiling them. The constructor
 * finds out whether the driver supports this and hashes its identity, which Key mixes with the
 * shader sources. Store writes a header and the driver's binary; Load accepts them only if header,
 * key, checksum and the driver itself agree, and otherwise returns 0. In Emscripten builds Load
 * and Store do nothing.
 */
#include "engine/render/ProgramBinaryCache.h"

#include "engine/render/GlApi.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::array<char, 4> MAGIC = {'P', 'W', 'P', 'B'};
constexpr std::uint32_t FORMAT_VERSION = 1;
#if !defined(__EMSCRIPTEN__)
// Mesa's binaries are some kilobytes; a file far larger than that is not ours.
constexpr std::size_t MAX_BINARY_BYTES = 16u << 20;
#endif

// magic, version, key, driver format, payload bytes, payload checksum; then the payload.
struct Header {
    // Written to disk as raw memory: 4 + 4 + 8 + 4 + 4 + 8 = 32 bytes, with no padding since both
    // 64-bit fields start at multiples of 8. A change to this layout needs a new FORMAT_VERSION,
    // or old files would be misread.
    std::array<char, 4> magic = MAGIC;
    std::uint32_t version = FORMAT_VERSION;
    std::uint64_t key = 0;
    std::uint32_t format = 0;
    std::uint32_t length = 0;
    std::uint64_t checksum = 0;
};

// Passing an earlier result as hash continues it over more bytes; empty input returns it
// unchanged. The unsigned cast stops bytes above 127 from being sign-extended into the upper bits
// where char is signed.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

#if !defined(__EMSCRIPTEN__)
std::string GlText(GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return value != nullptr ? value : "";
}
#endif

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path folder) : folder(std::move(folder)) {
#if !defined(__EMSCRIPTEN__)
    // An empty folder ends the test before any GL call; past that, a current context is needed.
    if (this->folder.empty() ||
        (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary"))) {
        return;
    }
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver can offer the functions and still support no format at all.
    usable = formats > 0;
    driver = Fnv1a(GlText(GL_VENDOR) + '\n' + GlText(GL_RENDERER) + '\n' + GlText(GL_VERSION));
#endif
}

std::uint64_t ProgramBinaryCache::Key(std::string_view vertexSource,
                                      std::string_view fragmentSource) const {
    std::uint64_t key = Fnv1a(vertexSource, driver);
    // The separator marks where one source ends, so moving text from the end of the vertex shader
    // to the start of the fragment shader changes the key.
    key = Fnv1a(std::string_view("\n--\n"), key);
    return Fnv1a(fragmentSource, key);
}

std::filesystem::path ProgramBinaryCache::FileFor(std::string_view name) const {
    // The key isn't part of the file name: a changed shader replaces its old binary instead of
    // adding another file.
    return folder / (std::string(name) + ".glbin");
}

std::uint32_t ProgramBinaryCache::Load(std::string_view name, std::uint64_t key) const {
#if defined(__EMSCRIPTEN__)
    (void)name;
    (void)key;
    return 0;
#else
    if (!usable) {
        return 0;
    }
    std::ifstream in(FileFor(name), std::ios::binary);
    if (!in) {
        return 0;  // not kept yet
    }
    Header header;
    // A different version or key is an ordinary miss and stays silent. The length is checked
    // before it is used to allocate the payload.
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.magic != MAGIC ||
        header.version != FORMAT_VERSION || header.key != key || header.length > MAX_BINARY_BYTES) {
        return 0;
    }
    std::string payload(header.length, '\0');
    // The file must end exactly where the payload does; missing and surplus bytes both count as
    // damage.
    if (!in.read(payload.data(), static_cast<std::streamsize>(payload.size())) ||
        in.peek() != std::ifstream::traits_type::eof() || Fnv1a(payload) != header.checksum) {
        Log::Warning("Shader " + std::string(name) + ": the kept binary is damaged; compiling");
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, payload.data(), static_cast<GLsizei>(payload.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A driver update changes what it accepts: not an error.
        glDeleteProgram(program);
        return 0;
    }
    // The caller now owns the program and has to delete it.
    return program;
#endif
}

bool ProgramBinaryCache::Store(std::string_view name, std::uint64_t key,
                               std::uint32_t program) const {
#if defined(__EMSCRIPTEN__)
    (void)name;
    (void)key;
    (void)program;
    return false;
#else
    if (!usable) {
        return false;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::size_t>(length) > MAX_BINARY_BYTES) {
        return false;
    }
    std::string payload(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, payload.data());
    if (written <= 0) {
        return false;
    }
    // The driver may write less than it announced; length and checksum must cover just the bytes
    // that are kept.
    payload.resize(static_cast<std::size_t>(written));
    Header header;
    header.key = key;
    header.format = format;
    header.length = static_cast<std::uint32_t>(payload.size());
    header.checksum = Fnv1a(payload);
    // A cache, so no flush to disk: a file torn by a crash fails its checksum next time.
    std::error_code error;
    // A failure here isn't checked, because opening the temporary file below then fails too.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = FileFor(name);
    std::filesystem::path temporary = file;
    // For the name "a" this is "a.glbin.tmp", in the same folder, so the rename needn't cross file
    // systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            Log::Warning("Shader " + std::string(name) + ": cannot keep its binary in " +
                         folder.string());
            return false;
        }
    }
    // Runs after the block above has closed the stream. It replaces an older file of that name, so
    // Load doesn't meet a half-written one during a normal store.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
#endif
}

}  // namespace engine
