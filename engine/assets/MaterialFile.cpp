/*
 * Turns a material's JSON into a Material and back. Loading reads the sections one after another,
 * logs a bad field with its JSON pointer and carries on, so one run can report several faults; a
 * shared ok flag then decides whether the material is returned or dropped. Texture properties are
 * fetched through Resources, so loading a material can load further files. Saving builds the whole
 * document in memory and writes it only when every texture can be named by a path.
 */
#include "engine/assets/MaterialFile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A key outside this list only causes a warning, so a new one needs an entry here as well as code
// that reads it.
constexpr std::array<std::string_view, 5> MATERIAL_KEYS = {"shader", "transparent", "floats",
                                                           "colors", "textures"};

// Nullptr means there is nothing to read, either because the section is absent, which is fine, or
// because it is not an object, which also clears ok. The pointer leads into json and is valid only
// as long as that document lives.
const Json* Section(const Json& json, const char* key, const AssetFile& file, bool& ok) {
    auto it = json.find(key);
    if (it == json.end()) {
        return nullptr;
    }
    if (!it->is_object()) {
        file.Error(std::string("/") + key, "expected an object of named properties");
        ok = false;
        return nullptr;
    }
    return &*it;
}

// Takes three or four numbers and leaves color untouched on failure. Alpha starts at 1, so [1,
// 0.5, 0] gives (1, 0.5, 0, 1). Values are not clamped.
bool ReadColor(const Json& value, Color& color) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        return false;
    }
    float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        f[i] = value[i].get<float>();
    }
    color = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace

std::shared_ptr<Material> LoadMaterialFile(const AssetFile& file) {
    auto json = ReadJsonFile(file);
    if (!json) {
        return nullptr;
    }
    if (!json->is_object()) {
        file.Error("", R"(expected a material: {"shader": "...", ...})");
        return nullptr;
    }
    for (const auto& [key, value] : json->items()) {
        if (std::find(MATERIAL_KEYS.begin(), MATERIAL_KEYS.end(), key) == MATERIAL_KEYS.end()) {
            file.Warning("", "unknown key '" + key + "' (ignored)");
        }
    }
    auto material = std::make_shared<Material>();
    bool ok = true;
    if (auto it = json->find("shader"); it != json->end()) {
        if (it->is_string()) {
            material->shader = it->get<std::string>();
        } else {
            file.Error("/shader", "expected the shader's name");
            ok = false;
        }
    }
    if (auto it = json->find("transparent"); it != json->end()) {
        if (it->is_boolean()) {
            material->transparent = it->get<bool>();
        } else {
            file.Error("/transparent", "expected a boolean");
            ok = false;
        }
    }
    if (const Json* floats = Section(*json, "floats", file, ok)) {
        for (const auto& [name, value] : floats->items()) {
            if (value.is_number()) {
                material->SetFloat(name, value.get<float>());
            } else {
                file.Error("/floats/" + name, "expected a number");
                ok = false;
            }
        }
    }
    if (const Json* colors = Section(*json, "colors", file, ok)) {
        for (const auto& [name, value] : colors->items()) {
            Color color;
            if (ReadColor(value, color)) {
                material->SetColor(name, color);
            } else {
                file.Error("/colors/" + name, "expected [r, g, b] or [r, g, b, a]");
                ok = false;
            }
        }
    }
    if (const Json* textures = Section(*json, "textures", file, ok)) {
        for (const auto& [name, value] : textures->items()) {
            const std::string pointer = "/textures/" + name;
            // A null texture is kept as a property without a texture, so HasProperty still finds
            // the name and SaveMaterial writes the null back.
            if (value.is_null()) {
                material->SetTexture(name, nullptr);
                continue;
            }
            if (!value.is_string()) {
                file.Error(pointer, "expected the texture's resource path");
                ok = false;
                continue;
            }
            std::string error;
            auto asset =
                Resources::LoadForReference(value.get<std::string>(), typeid(Texture), error);
            // LoadForReference may hand back an asset that is not exactly a Texture, with error
            // set. The cast decides: a class derived from Texture is taken and the error ignored,
            // anything else fails with that error as the reason.
            auto texture = std::dynamic_pointer_cast<Texture>(asset);
            if (!texture) {
                file.Error(pointer, error.empty()
                                        ? "'" + value.get<std::string>() + "' is not a texture"
                                        : error);
                ok = false;
                continue;
            }
            material->SetTexture(name, std::move(texture));
        }
    }
    return ok ? material : nullptr;
}

// Leaves out what loading fills in by itself: no "transparent" when it is false and no empty
// sections. Colours are written with four numbers, even if the file they came from had three.
bool SaveMaterial(const Material& material, const std::filesystem::path& file) {
    OrderedJson json = OrderedJson::object();
    json["shader"] = material.shader;
    if (material.transparent) {
        json["transparent"] = true;
    }
    if (!material.floats.empty()) {
        OrderedJson& floats = json["floats"] = OrderedJson::object();
        for (const auto& [name, value] : material.floats) {
            floats[name] = value;
        }
    }
    if (!material.colors.empty()) {
        OrderedJson& colors = json["colors"] = OrderedJson::object();
        for (const auto& [name, c] : material.colors) {
            colors[name] = {c.r, c.g, c.b, c.a};
        }
    }
    bool ok = true;
    if (!material.textures.empty()) {
        OrderedJson& textures = json["textures"] = OrderedJson::object();
        for (const auto& [name, texture] : material.textures) {
            if (!texture) {
                textures[name] = nullptr;
            } else if (texture->ResourcePath().empty()) {
                // Carries on after the error, so that each texture without a path gets logged in
                // one attempt.
                Log::Error(file.string() + ": cannot save: /textures/" + name +
                           ": the texture has no resource path");
                ok = false;
            } else {
                textures[name] = texture->ResourcePath();
            }
        }
    }
    // When ok is false the write is not even started, which leaves an existing file as it was.
    return ok && WriteJsonFile(file, std::move(json));
}

}  // namespace engine
