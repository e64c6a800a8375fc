/*
 * Converts meshes to and from a flat binary layout: a fixed header, one index count per sub-mesh,
 * whole attribute arrays, then the indices. MeshFromBytes first checks that the counts in the
 * header add up to the exact size of the data, and only then allocates and copies with a cursor
 * that does no bounds checks of its own. MeshToBytes refuses a mesh by returning an empty vector,
 * which SaveBinaryMesh turns into a logged error. Reader and writer must keep the same order of
 * attributes, because the file stores no offsets.
 */
#include "engine/assets/BinaryMeshFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "binary meshes are read and written in the machine's byte order");
// The size sums and the raw array copies rely on these sizes; padding in a type would change the
// file layout.
static_assert(sizeof(Vector3) == 12 && sizeof(Vector2) == 8 && sizeof(Color) == 16,
              "mesh attributes must be tightly packed floats");

namespace {

constexpr char MAGIC[4] = {'P', 'W', 'M', 'B'};
// Bits that are combined in the header's attributes field: 5 means normals and uvs without
// colours.
constexpr std::uint16_t HAS_NORMALS = 1;
constexpr std::uint16_t HAS_COLORS = 2;
constexpr std::uint16_t HAS_UVS = 4;
// Magic 4 + version 2 + attributes 2 + vertex count 4 + sub-mesh count 4 bytes.
constexpr std::uint64_t FIXED_HEADER = 16;

// Copies instead of casting the pointer, since the address need not be aligned for T. The caller
// must have checked that sizeof(T) bytes are there.
template <class T>
T Read(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Appends the raw memory of the elements, so T must be trivially copyable and free of padding.
template <class T>
void Append(std::vector<std::uint8_t>& out, const T* data, size_t count) {
    if (count == 0) {
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

template <class T>
void AppendValue(std::vector<std::uint8_t>& out, T value) {
    Append(out, &value, 1);
}

// Copies count elements from the cursor and moves it on; false when a number is not finite.
template <class T>
bool Take(const std::uint8_t*& cursor, size_t count, std::vector<T>& out) {
    // The count is trusted here: callers must already know that this many elements remain behind
    // the cursor.
    out.resize(count);
    if (count == 0) {
        return true;  // memcpy may not be given the null data of an empty vector
    }
    std::memcpy(out.data(), cursor, count * sizeof(T));
    cursor += count * sizeof(T);
    const float* values = reinterpret_cast<const float*>(out.data());
    bool finite = true;
    // Looks at the elements as a plain run of floats: 3 colours of 16 bytes each give 3 * (16 / 4)
    // = 12 values to test.
    for (size_t i = 0; i < count * (sizeof(T) / sizeof(float)); ++i) {
        finite &= std::isfinite(values[i]);
    }
    return finite;
}

std::string Bytes(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

}  // namespace

// A failed read has already been logged by ReadFileBytes, so null is returned without a second
// message.
std::shared_ptr<Mesh> LoadBinaryMeshFile(const AssetFile& file) {
    auto bytes = ReadFileBytes(file);
    return bytes ? MeshFromBytes(*bytes, file) : nullptr;
}

std::shared_ptr<Mesh> MeshFromBytes(std::span<const std::uint8_t> bytes, const AssetFile& file) {
    const std::uint64_t size = bytes.size();
    // Has to come first, because the magic and the four header fields are read from these 16 bytes
    // without further checks.
    if (size < FIXED_HEADER) {
        file.Error("", "truncated mesh: " + Bytes(size) + ", the header alone takes " +
                           Bytes(FIXED_HEADER));
        return nullptr;
    }
    const std::uint8_t* data = bytes.data();
    if (std::memcmp(data, MAGIC, sizeof MAGIC) != 0) {
        file.Error("", "not a binary mesh (the file does not start with \"PWMB\")");
        return nullptr;
    }
    const auto version = Read<std::uint16_t>(data + 4);
    const auto attributes = Read<std::uint16_t>(data + 6);
    const auto vertexCount = Read<std::uint32_t>(data + 8);
    const auto subMeshCount = Read<std::uint32_t>(data + 12);
    if (version != BINARY_MESH_VERSION) {
        file.Error("", "mesh format version " + std::to_string(version) + ", this build reads " +
                           std::to_string(BINARY_MESH_VERSION));
        return nullptr;
    }
    // An unknown bit would stand for data whose size cannot be computed. Values up to 7 pass, 8 is
    // refused.
    if ((attributes & ~(HAS_NORMALS | HAS_COLORS | HAS_UVS)) != 0) {
        file.Error("", "unknown vertex attributes " + std::to_string(attributes));
        return nullptr;
    }
    // Every count is checked against the size before anything is allocated from it.
    const std::uint64_t header = FIXED_HEADER + 4ull * subMeshCount;
    if (header > size) {
        file.Error("", "truncated mesh: " + Bytes(size) + ", the header of " +
                           std::to_string(subMeshCount) + " sub-meshes takes " + Bytes(header));
        return nullptr;
    }
    // Positions are always present, the other attributes add their size when flagged. With normals
    // and uvs a vertex takes 12 + 12 + 8 = 32 bytes, so 4 vertices and one sub-mesh of 6 indices
    // need 20 + 4 * 32 + 6 * 4 = 172 bytes in all.
    std::uint64_t perVertex = sizeof(Vector3);
    perVertex += (attributes & HAS_NORMALS) ? sizeof(Vector3) : 0;
    perVertex += (attributes & HAS_COLORS) ? sizeof(Color) : 0;
    perVertex += (attributes & HAS_UVS) ? sizeof(Vector2) : 0;
    std::uint64_t expected = header + perVertex * vertexCount;
    for (std::uint32_t s = 0; s < subMeshCount; ++s) {
        // Stays inside the data because the header, including this table of counts, was found to
        // fit above.
        const auto indexCount = Read<std::uint32_t>(data + FIXED_HEADER + 4ull * s);
        if (indexCount % 3 != 0) {
            file.Error("", "sub-mesh " + std::to_string(s) + " has " + std::to_string(indexCount) +
                               " indices, not 3 per triangle");
            return nullptr;
        }
        expected += 4ull * indexCount;  // at most 2^32 sub-meshes of 2^34 bytes: no overflow
    }
    // The exact match is what allows the copies below to run without bounds checks. It must stay
    // ahead of the first allocation, or a damaged count could ask for a huge amount of memory.
    if (expected != size) {
        file.Error("", std::string(expected > size ? "truncated" : "oversized") +
                           " mesh: " + Bytes(size) + ", its counts (" +
                           std::to_string(vertexCount) + " vertices, " +
                           std::to_string(subMeshCount) + " sub-meshes) need " + Bytes(expected));
        return nullptr;
    }

    auto mesh = std::make_shared<Mesh>();
    const std::uint8_t* cursor = data + header;
    // Each Take moves the cursor past its array, so these calls must follow the order in which
    // MeshToBytes appends the arrays.
    bool finite = Take(cursor, vertexCount, mesh->positions);
    if (attributes & HAS_NORMALS) {
        finite &= Take(cursor, vertexCount, mesh->normals);
    }
    if (attributes & HAS_COLORS) {
        finite &= Take(cursor, vertexCount, mesh->colors);
    }
    if (attributes & HAS_UVS) {
        finite &= Take(cursor, vertexCount, mesh->uvs);
    }
    if (!finite) {
        file.Error("", "a vertex attribute is not a finite number");
        return nullptr;
    }
    mesh->subMeshes.resize(subMeshCount);
    for (std::uint32_t s = 0; s < subMeshCount; ++s) {
        auto& indices = mesh->subMeshes[s];
        indices.resize(Read<std::uint32_t>(data + FIXED_HEADER + 4ull * s));
        // Without this skip an empty sub-mesh in a mesh without vertices would fail the range test
        // below, as its highest index stays 0 and 0 >= 0 holds.
        if (indices.empty()) {
            continue;
        }
        std::memcpy(indices.data(), cursor, indices.size() * 4);
        cursor += indices.size() * 4;
        std::uint32_t highest = 0;
        for (const std::uint32_t index : indices) {
            highest = index > highest ? index : highest;
        }
        // Testing the largest index covers the whole sub-mesh. With 4 vertices the highest index
        // allowed is 3.
        if (highest >= vertexCount) {
            file.Error("", "sub-mesh " + std::to_string(s) + ": vertex index " +
                               std::to_string(highest) + " is beyond the " +
                               std::to_string(vertexCount) + " vertices");
            return nullptr;
        }
    }
    // The file stores no bounds, so they are computed from the positions just read.
    mesh->RecalculateBounds();
    return mesh;
}

// An empty result can only mean refusal: a mesh without vertices or sub-meshes still produces the
// 16 header bytes.
std::vector<std::uint8_t> MeshToBytes(const Mesh& mesh) {
    const size_t vertices = mesh.positions.size();
    // An optional attribute is either absent or has one value per vertex; the format has no
    // separate count for it.
    const auto fits = [&](size_t count) { return count == 0 || count == vertices; };
    if (!fits(mesh.normals.size()) || !fits(mesh.colors.size()) || !fits(mesh.uvs.size()) ||
        vertices > std::numeric_limits<std::uint32_t>::max() ||
        mesh.subMeshes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }
    // The flags follow from which arrays are filled, and must agree with the arrays appended
    // below, where an empty one adds nothing.
    std::uint16_t attributes = 0;
    attributes |= mesh.normals.empty() ? 0 : HAS_NORMALS;
    attributes |= mesh.colors.empty() ? 0 : HAS_COLORS;
    attributes |= mesh.uvs.empty() ? 0 : HAS_UVS;
    std::vector<std::uint8_t> out;
    out.insert(out.end(), MAGIC, MAGIC + sizeof MAGIC);
    AppendValue(out, BINARY_MESH_VERSION);
    AppendValue(out, attributes);
    AppendValue(out, static_cast<std::uint32_t>(vertices));
    AppendValue(out, static_cast<std::uint32_t>(mesh.subMeshes.size()));
    // All index counts are written ahead of the vertex data, so that the reader can work out the
    // full size before it copies anything.
    for (const auto& indices : mesh.subMeshes) {
        if (indices.size() > std::numeric_limits<std::uint32_t>::max()) {
            return {};
        }
        AppendValue(out, static_cast<std::uint32_t>(indices.size()));
    }
    Append(out, mesh.positions.data(), mesh.positions.size());
    Append(out, mesh.normals.data(), mesh.normals.size());
    Append(out, mesh.colors.data(), mesh.colors.size());
    Append(out, mesh.uvs.data(), mesh.uvs.size());
    for (const auto& indices : mesh.subMeshes) {
        Append(out, indices.data(), indices.size());
    }
    return out;
}

// Existing content stays in place until the new bytes are completely written, since the target is
// touched by the final rename alone.
bool SaveBinaryMesh(const Mesh& mesh, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = MeshToBytes(mesh);
    if (bytes.empty()) {
        Log::Error(file.string() +
                   ": cannot write the mesh: its attribute counts do not match "
                   "or it is too large");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        // The result is not tested here; a directory that could not be made shows up as a failed
        // write of the temporary file.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::filesystem::path temporary = file;
    // Appended to the full name, so house.mesh becomes house.mesh.tmp in the same directory and
    // the rename does not have to cross file systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closed before the test because buffered bytes may fail to reach the disk only at this
        // point, and before the rename so that the file is no longer open.
        out.close();
        if (!out) {
            Log::Error(file.string() + ": cannot write the file");
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // Logged before the removal, which reuses ec and would overwrite the reason.
        Log::Error(file.string() + ": cannot write the file: " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
