/*
 * Loads and saves meshes as JSON with flat number arrays. Loading reads each array into floats,
 * groups them into vertices, checks that the optional attributes match the vertex count, then
 * checks every index against that count before computing the bounds. The first error is reported
 * and ends the load with nullptr, so a returned mesh has arrays and indices that agree. Saving
 * flattens the same arrays in the same component order, which gives the layout that loading
 * expects.
 */
#include "engine/assets/MeshFile.h"

#include <string>
#include <vector>

namespace engine {

namespace {

// Reads a flat array of numbers, width per vertex; false after reporting. Absent is empty.
bool ReadFloats(const Json& json, const char* key, size_t width, const AssetFile& file,
                std::vector<float>& out) {
    auto it = json.find(key);
    if (it == json.end()) {
        return true;
    }
    const std::string pointer = std::string("/") + key;
    // The remainder test refuses partial vertices: 7 numbers at width 3 leave 1 over. An empty
    // array passes and later counts as absent.
    if (!it->is_array() || it->size() % width != 0) {
        file.Error(pointer,
                   "expected an array of numbers, " + std::to_string(width) + " per vertex");
        return false;
    }
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& value = (*it)[i];
        if (!value.is_number()) {
            file.Error(pointer + "/" + std::to_string(i), "expected a number");
            return false;
        }
        out.push_back(value.get<float>());
    }
    return true;
}

// The count is in vertices, not numbers. Zero passes because an attribute may be left out;
// otherwise 8 colour numbers make 2 entries and fail against 3 vertices.
bool CheckCount(size_t count, size_t vertices, const char* key, const AssetFile& file) {
    if (count != 0 && count != vertices) {
        file.Error(std::string("/") + key, "has " + std::to_string(count) + " entries for " +
                                               std::to_string(vertices) + " vertices");
        return false;
    }
    return true;
}

OrderedJson Flat(const std::vector<float>& values) {
    OrderedJson out = OrderedJson::array();
    for (float value : values) {
        out.push_back(value);
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> LoadMeshFile(const AssetFile& file) {
    auto json = ReadJsonFile(file);
    return json ? MeshFromJson(*json, file) : nullptr;
}

// Takes parsed JSON, so a mesh need not fill a file of its own; file is used here only to report
// errors.
std::shared_ptr<Mesh> MeshFromJson(const Json& json, const AssetFile& file) {
    if (!json.is_object() || !json.contains("positions")) {
        file.Error("", R"(expected a mesh: {"positions": [...], "subMeshes": [[...]]})");
        return nullptr;
    }
    std::vector<float> positions, normals, colors, uvs;
    if (!ReadFloats(json, "positions", 3, file, positions) ||
        !ReadFloats(json, "normals", 3, file, normals) ||
        !ReadFloats(json, "colors", 4, file, colors) || !ReadFloats(json, "uvs", 2, file, uvs)) {
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    // ReadFloats has made sure of whole groups, so these four loops drop nothing: 6 numbers give
    // vertices at i = 0 and i = 3.
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        mesh->positions.emplace_back(positions[i], positions[i + 1], positions[i + 2]);
    }
    for (size_t i = 0; i + 2 < normals.size(); i += 3) {
        mesh->normals.emplace_back(normals[i], normals[i + 1], normals[i + 2]);
    }
    for (size_t i = 0; i + 3 < colors.size(); i += 4) {
        mesh->colors.emplace_back(colors[i], colors[i + 1], colors[i + 2], colors[i + 3]);
    }
    for (size_t i = 0; i + 1 < uvs.size(); i += 2) {
        mesh->uvs.emplace_back(uvs[i], uvs[i + 1]);
    }
    const size_t vertices = mesh->positions.size();
    if (!CheckCount(mesh->normals.size(), vertices, "normals", file) ||
        !CheckCount(mesh->colors.size(), vertices, "colors", file) ||
        !CheckCount(mesh->uvs.size(), vertices, "uvs", file)) {
        return nullptr;
    }
    // Without this key the mesh has no sub-meshes. An empty inner list is kept, so later lists
    // keep the index that picks their material.
    if (auto it = json.find("subMeshes"); it != json.end()) {
        if (!it->is_array()) {
            file.Error("/subMeshes", "expected an array of index lists");
            return nullptr;
        }
        for (size_t s = 0; s < it->size(); ++s) {
            const Json& list = (*it)[s];
            const std::string pointer = "/subMeshes/" + std::to_string(s);
            if (!list.is_array() || list.size() % 3 != 0) {
                file.Error(pointer, "expected an array of vertex indices, 3 per triangle");
                return nullptr;
            }
            std::vector<std::uint32_t> indices;
            indices.reserve(list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& index = list[i];
                // Parsed negative or fractional numbers are not unsigned and fail the first test.
                // The range is compared in 64 bits before the cast: with 100 vertices, 4294967296
                // is refused instead of wrapping to 0.
                if (!index.is_number_unsigned() || index.get<std::uint64_t>() >= vertices) {
                    file.Error(pointer + "/" + std::to_string(i),
                               "expected a vertex index below " + std::to_string(vertices));
                    return nullptr;
                }
                indices.push_back(static_cast<std::uint32_t>(index.get<std::uint64_t>()));
            }
            mesh->subMeshes.push_back(std::move(indices));
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

OrderedJson MeshToJson(const Mesh& mesh) {
    std::vector<float> values;
    OrderedJson json = OrderedJson::object();
    for (const auto& p : mesh.positions) {
        values.insert(values.end(), {p.x, p.y, p.z});
    }
    // Written even when empty, because MeshFromJson refuses a mesh without this key. The other
    // attributes are left out when empty, which loads back as empty.
    json["positions"] = Flat(values);
    if (!mesh.normals.empty()) {
        // The buffer is shared by all attributes and must be emptied, or the positions would be
        // written again as normals.
        values.clear();
        for (const auto& n : mesh.normals) {
            values.insert(values.end(), {n.x, n.y, n.z});
        }
        json["normals"] = Flat(values);
    }
    if (!mesh.colors.empty()) {
        values.clear();
        for (const auto& c : mesh.colors) {
            values.insert(values.end(), {c.r, c.g, c.b, c.a});
        }
        json["colors"] = Flat(values);
    }
    if (!mesh.uvs.empty()) {
        values.clear();
        for (const auto& uv : mesh.uvs) {
            values.insert(values.end(), {uv.x, uv.y});
        }
        json["uvs"] = Flat(values);
    }
    OrderedJson& subMeshes = json["subMeshes"] = OrderedJson::array();
    for (const auto& indices : mesh.subMeshes) {
        subMeshes.push_back(indices);
    }
    return json;
}

bool SaveMesh(const Mesh& mesh, const std::filesystem::path& file) {
    return WriteJsonFile(file, MeshToJson(mesh));
}

}  // namespace engine
